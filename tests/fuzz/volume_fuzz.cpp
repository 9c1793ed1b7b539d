// Feeds arbitrary bytes to the volume reader: it must refuse or accept each
// input without reading past it (the sanitizers watch every access), and an
// accepted volume must hold a cell for every place of its box.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/building/VoxUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Brickvale::FastVolumeResult result = Brickvale::VoxUtils::LoadFastVolume(std::span<const std::uint8_t>(data, size));
    if (!result.Volume) {
        if (result.Error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const Brickvale::FastVolume& v = *result.Volume;
    if (v.Cells.size() != static_cast<std::size_t>(v.SizeX) * v.SizeY * v.SizeZ) std::abort();
    return 0;
}
