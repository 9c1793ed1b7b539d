/*
 * Decodes a compact volume from a byte span into a dense cell array. One cursor walks the groups,
 * and each length is checked before the bytes it covers are read. Any failure returns through
 * Refuse, which carries a message and no volume, so a half-filled result never reaches the caller.
 */
#include "game/building/VoxUtils.h"

#include <string>

namespace Brickvale {
namespace {
constexpr std::size_t HeaderSize = 4;
constexpr std::size_t GroupHeadSize = 5;  // value byte and 4-byte count
constexpr std::size_t TripleSize = 3;

FastVolumeResult Refuse(std::string what) { return {std::nullopt, std::move(what)}; }

template <typename T>
std::string S(T value) {
    return std::to_string(value);
}
}  // namespace

FastVolumeResult VoxUtils::LoadFastVolume(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < HeaderSize)
        return Refuse("the file is truncated: " + S(bytes.size()) + " bytes, the header needs " + S(HeaderSize));
    FastVolume volume;
    volume.SizeX = bytes[0];
    volume.SizeY = bytes[1];
    volume.SizeZ = bytes[2];
    const int groups = bytes[3];
    // Cells not named by a group stay 0. If a size is 0 the array is empty, and the bounds test
    // below refuses every triple.
    volume.Cells.assign(static_cast<std::size_t>(volume.SizeX) * volume.SizeY * volume.SizeZ, 0);

    std::size_t at = HeaderSize;
    for (int g = 0; g < groups; ++g) {
        // The cursor never passes the end, so this unsigned subtraction cannot wrap.
        if (bytes.size() - at < GroupHeadSize)
            return Refuse("the file is truncated in group " + S(g) + " of " + S(groups) + " (at byte " + S(at) + ")");
        const auto value = static_cast<std::int8_t>(bytes[at]);
        // Assembled byte by byte, so the result does not depend on the machine's byte order: 2C 01
        // 00 00 gives 0x12C, which is 300.
        const std::uint32_t raw = static_cast<std::uint32_t>(bytes[at + 1]) | (static_cast<std::uint32_t>(bytes[at + 2]) << 8) |
                                  (static_cast<std::uint32_t>(bytes[at + 3]) << 16) |
                                  (static_cast<std::uint32_t>(bytes[at + 4]) << 24);
        const auto count = static_cast<std::int32_t>(raw);
        at += GroupHeadSize;
        if (count < 0) return Refuse("group " + S(g) + " has a negative count (" + S(count) + ")");
        const std::size_t left = bytes.size() - at;
        // Dividing what is left avoids multiplying an unchecked count. With 10 bytes left, at most
        // 3 cells are accepted.
        if (static_cast<std::size_t>(count) > left / TripleSize)
            return Refuse("group " + S(g) + " names " + S(count) + " cells, but only " + S(left) + " bytes are left in the file");
        for (std::int32_t k = 0; k < count; ++k, at += TripleSize) {
            const int x = bytes[at], y = bytes[at + 1], z = bytes[at + 2];
            if (x >= volume.SizeX || y >= volume.SizeY || z >= volume.SizeZ)
                return Refuse("group " + S(g) + " names cell (" + S(x) + ", " + S(y) + ", " + S(z) + "), outside the " +
                              S(volume.SizeX) + " x " + S(volume.SizeY) + " x " + S(volume.SizeZ) + " volume");
            // A cell named twice keeps the later value. In a 2 x 3 x 4 volume, cell (1, 2, 3) goes
            // to 1 + 2 * (3 + 4 * 2) = 23, the last index.
            volume.Cells[static_cast<std::size_t>(x + volume.SizeX * (z + volume.SizeZ * y))] = value;
        }
    }
    return {std::move(volume), {}};
}

}  // namespace Brickvale
