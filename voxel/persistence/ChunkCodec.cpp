#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <zstd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "voxel/persistence/WorldStore.h"

namespace Voxel {
namespace {
constexpr unsigned char FormatFull = 1;  // written by earlier builds, still read
constexpr unsigned char FormatUniform = 2;
constexpr unsigned char FormatRuns = 3;
constexpr unsigned char FlagAboveSurface = 1;
constexpr std::size_t PlaneBytes = ChunkVolume * sizeof(VoxelCell);
constexpr std::size_t RunFields = 2 + sizeof(VoxelCell);  // a run's length - 1 (two bytes) and its cell
// Scratch rows of the run fields: a stride off the 4 KB page keeps the ten
// rows written side by side out of one another's cache sets.
constexpr std::size_t RunRow = ChunkVolume + 80;
constexpr std::size_t MaxRunBytes = ChunkVolume * RunFields;
// Fast and still small: saves compress on the writer thread while the game plays.
constexpr int kLevel = 1;
}  // namespace

// Layout: format byte, flags byte, then either one cell (uniform) or a zstd
// frame. Terrain comes in long runs of one cell along x, z, then y, so a full
// chunk is stored as its runs: R lengths less one (low bytes, then high
// bytes), then the bytes of the R run cells plane by plane (the type's two
// bytes low first, opacity, flags, the tint's four bytes lowest first), which
// zstd packs far better than interleaved fields and in a fraction of the time
// the 32 KB of cells would take. The older full format holds the cells'
// planes themselves.
namespace {
// One compression context and its buffers per thread, reused: making them
// costs more than a chunk.
struct CompressionContext {
    ZSTD_CCtx* ctx = ZSTD_createCCtx();
    std::vector<unsigned char> runs = std::vector<unsigned char>(RunRow * RunFields);
    std::vector<unsigned char> frame = std::vector<unsigned char>(ZSTD_compressBound(MaxRunBytes));
    ~CompressionContext() { ZSTD_freeCCtx(ctx); }
};
CompressionContext& ThreadContext() {
    thread_local CompressionContext context;
    return context;
}

#if defined(__SSE2__)
// Sixteen cells are eight vectors, two cells each, whose bytes in memory (on
// x86) are the stored bytes in order. The planes of the full format are
// those bytes interleaved in four rounds, so four rounds of de-interleaves,
// the last round first, turn sixteen bytes of each plane into sixteen cells.
static_assert(sizeof(VoxelCell) == 8 && offsetof(VoxelCell, Type) == 0 && offsetof(VoxelCell, Opacity) == 2 &&
              offsetof(VoxelCell, Flags) == 3 && offsetof(VoxelCell, Tint) == 4);
inline void Deinterleave(__m128i& a, __m128i& b) {
    const __m128i byteMask = _mm_set1_epi16(0x00FF);
    const __m128i even = _mm_packus_epi16(_mm_and_si128(a, byteMask), _mm_and_si128(b, byteMask));
    b = _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
    a = even;
}
// The vector that holds plane b after the interleaves.
constexpr int kPlaneVector[8] = {0, 4, 1, 5, 2, 6, 3, 7};

void JoinSixteen(const unsigned char* planes, VoxelCell* cells) {
    __m128i v[8];
    for (int b = 0; b < 8; ++b) v[kPlaneVector[b]] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes + b * ChunkVolume));
    Deinterleave(v[0], v[4]); Deinterleave(v[1], v[5]); Deinterleave(v[2], v[6]); Deinterleave(v[3], v[7]);
    Deinterleave(v[0], v[1]); Deinterleave(v[2], v[3]); Deinterleave(v[4], v[5]); Deinterleave(v[6], v[7]);
    Deinterleave(v[0], v[2]); Deinterleave(v[1], v[3]); Deinterleave(v[4], v[6]); Deinterleave(v[5], v[7]);
    Deinterleave(v[0], v[4]); Deinterleave(v[1], v[5]); Deinterleave(v[2], v[6]); Deinterleave(v[3], v[7]);
    for (int k = 0; k < 8; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 2 * k), v[k]);
}
#endif

// The cell's eight bytes as one number, to compare cells in one go.
inline std::uint64_t Bits(const VoxelCell& c) {
    std::uint64_t v;
    std::memcpy(&v, &c, sizeof v);
    return v;
}

// A cell's fields as the eight stored bytes, and back, on any byte order.
inline void StoredBytes(const VoxelCell& c, unsigned char (&bytes)[8]) {
    bytes[0] = static_cast<unsigned char>(c.Type & 0xFF);
    bytes[1] = static_cast<unsigned char>(c.Type >> 8);
    bytes[2] = c.Opacity;
    bytes[3] = c.Flags;
    for (int b = 0; b < 4; ++b) bytes[4 + b] = static_cast<unsigned char>(c.Tint >> (8 * b));
}
inline VoxelCell CellOfStored(const unsigned char (&bytes)[8]) {
    VoxelCell c;
    c.Type = static_cast<VoxelTypeId>(bytes[0] | bytes[1] << 8);
    c.Opacity = bytes[2];
    c.Flags = bytes[3];
    c.Tint = 0;
    for (int b = 0; b < 4; ++b) c.Tint |= static_cast<Color32>(bytes[4 + b]) << (8 * b);
    return c;
}

// Writes the runs of the cells into `out` (RunFields rows of RunRow bytes),
// closed up to one field after another; returns their count.
std::size_t WriteRuns(std::span<const VoxelCell> cells, unsigned char* out) {
    std::size_t runs = 0;
    auto close = [&](std::size_t first, std::size_t end) {
        const std::size_t lengthLess1 = end - first - 1;
        out[runs] = static_cast<unsigned char>(lengthLess1 & 0xFF);
        out[RunRow + runs] = static_cast<unsigned char>(lengthLess1 >> 8);
        unsigned char bytes[8];
        StoredBytes(cells[first], bytes);
        for (std::size_t b = 0; b < sizeof bytes; ++b) out[(2 + b) * RunRow + runs] = bytes[b];
        ++runs;
    };
    std::size_t first = 0;
    std::uint64_t value = Bits(cells[0]);
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const std::uint64_t next = Bits(cells[i]);
        if (next == value) continue;
        close(first, i);
        first = i;
        value = next;
    }
    close(first, cells.size());
    for (std::size_t field = 1; field < RunFields; ++field) std::memmove(out + field * runs, out + field * RunRow, runs);
    return runs;
}

// Cells from runs read back; false unless the runs cover the chunk exactly.
bool ReadRuns(std::span<const unsigned char> in, std::span<VoxelCell> cells) {
    if (in.empty() || in.size() % RunFields != 0) return false;
    const std::size_t runs = in.size() / RunFields;
    std::size_t at = 0;
    for (std::size_t r = 0; r < runs; ++r) {
        const std::size_t length = (static_cast<std::size_t>(in[r]) | static_cast<std::size_t>(in[runs + r]) << 8) + 1;
        if (length > cells.size() - at) return false;
        unsigned char bytes[8];
        for (std::size_t b = 0; b < sizeof bytes; ++b) bytes[b] = in[(2 + b) * runs + r];
        const VoxelCell cell = CellOfStored(bytes);
        std::fill_n(cells.begin() + static_cast<std::ptrdiff_t>(at), length, cell);
        at += length;
    }
    return at == cells.size();
}

void JoinPlanes(const unsigned char* planes, std::span<VoxelCell> cells) {
#if defined(__SSE2__)
    for (int i = 0; i < ChunkVolume; i += 16) JoinSixteen(planes + i, &cells[static_cast<std::size_t>(i)]);
#else
    for (int i = 0; i < ChunkVolume; ++i) {
        unsigned char bytes[8];
        for (int b = 0; b < 8; ++b) bytes[b] = planes[b * ChunkVolume + i];
        cells[static_cast<std::size_t>(i)] = CellOfStored(bytes);
    }
#endif
}
}  // namespace

std::vector<unsigned char> EncodeChunk(const ChunkVoxels& voxels, bool aboveSurface) {
    std::vector<unsigned char> out;
    const unsigned char flags = aboveSurface ? FlagAboveSurface : 0;
    if (voxels.IsUniform()) {
        out.resize(2 + sizeof(VoxelCell));
        out[0] = FormatUniform;
        out[1] = flags;
        std::memcpy(out.data() + 2, &voxels.Fill(), sizeof(VoxelCell));
        return out;
    }
    CompressionContext& context = ThreadContext();
    const std::size_t runs = WriteRuns(voxels.CellsIfExpanded(), context.runs.data());
    const std::size_t n = ZSTD_compressCCtx(context.ctx, context.frame.data(), context.frame.size(), context.runs.data(),
                                            runs * RunFields, kLevel);
    if (ZSTD_isError(n)) return {};
    out.reserve(2 + n);
    out.push_back(FormatRuns);
    out.push_back(flags);
    out.insert(out.end(), context.frame.begin(), context.frame.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
}

bool DecodeChunk(std::span<const unsigned char> blob, ChunkVoxels& out, bool& aboveSurface) {
    if (blob.size() < 2) return false;
    aboveSurface = (blob[1] & FlagAboveSurface) != 0;
    if (blob[0] == FormatUniform) {
        if (blob.size() != 2 + sizeof(VoxelCell)) return false;
        VoxelCell fill;
        std::memcpy(&fill, blob.data() + 2, sizeof(VoxelCell));
        out = ChunkVoxels(fill);
        return true;
    }
    if (blob[0] != FormatFull && blob[0] != FormatRuns) return false;
    thread_local std::vector<unsigned char> bytes(std::max(PlaneBytes, MaxRunBytes));
    const std::size_t n = ZSTD_decompress(bytes.data(), bytes.size(), blob.data() + 2, blob.size() - 2);
    if (ZSTD_isError(n)) return false;
    ChunkVoxels voxels;
    if (blob[0] == FormatRuns) {
        if (!ReadRuns({bytes.data(), n}, voxels.Cells())) return false;
    } else {
        if (n != PlaneBytes) return false;
        JoinPlanes(bytes.data(), voxels.Cells());
    }
    out = std::move(voxels);
    return true;
}

}  // namespace Voxel
