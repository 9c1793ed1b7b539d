#include <cstring>

#include <zstd.h>

#include "voxel/persistence/WorldStore.h"

namespace Voxel {
namespace {
constexpr unsigned char FormatFull = 1;
constexpr unsigned char FormatUniform = 2;
constexpr unsigned char FlagAboveSurface = 1;
constexpr std::size_t PlaneBytes = ChunkVolume * sizeof(VoxelCell);
}  // namespace

// Layout: format byte, flags byte, then either one cell (uniform) or the
// zstd frame of the cells split into planes (types, opacity, flags, tints),
// which compresses far better than interleaved cells.
namespace {
// One compression context per thread, reused: making one costs more than a chunk.
struct CompressionContext {
    ZSTD_CCtx* ctx = ZSTD_createCCtx();
    std::vector<unsigned char> planes = std::vector<unsigned char>(PlaneBytes);
    ~CompressionContext() { ZSTD_freeCCtx(ctx); }
};
CompressionContext& ThreadContext() {
    thread_local CompressionContext context;
    return context;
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
    std::vector<unsigned char>& planes = context.planes;
    const auto cells = voxels.CellsIfExpanded();
    unsigned char* types = planes.data();
    unsigned char* opacity = types + ChunkVolume * 2;
    unsigned char* cellFlags = opacity + ChunkVolume;
    unsigned char* tints = cellFlags + ChunkVolume;
    for (int i = 0; i < ChunkVolume; ++i) {
        const VoxelCell& c = cells[static_cast<std::size_t>(i)];
        types[i] = static_cast<unsigned char>(c.Type & 0xFF);
        types[ChunkVolume + i] = static_cast<unsigned char>(c.Type >> 8);
        opacity[i] = c.Opacity;
        cellFlags[i] = c.Flags;
        for (int b = 0; b < 4; ++b) tints[b * ChunkVolume + i] = static_cast<unsigned char>(c.Tint >> (8 * b));
    }
    const std::size_t bound = ZSTD_compressBound(PlaneBytes);
    out.resize(2 + bound);
    out[0] = FormatFull;
    out[1] = flags;
    const std::size_t n = ZSTD_compressCCtx(context.ctx, out.data() + 2, bound, planes.data(), planes.size(), 1);
    if (ZSTD_isError(n)) return {};
    out.resize(2 + n);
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
    if (blob[0] != FormatFull) return false;
    std::vector<unsigned char> planes(PlaneBytes);
    const std::size_t n = ZSTD_decompress(planes.data(), planes.size(), blob.data() + 2, blob.size() - 2);
    if (ZSTD_isError(n) || n != PlaneBytes) return false;
    ChunkVoxels voxels;
    auto cells = voxels.Cells();
    const unsigned char* types = planes.data();
    const unsigned char* opacity = types + ChunkVolume * 2;
    const unsigned char* cellFlags = opacity + ChunkVolume;
    const unsigned char* tints = cellFlags + ChunkVolume;
    for (int i = 0; i < ChunkVolume; ++i) {
        VoxelCell& c = cells[static_cast<std::size_t>(i)];
        c.Type = static_cast<VoxelTypeId>(types[i] | (types[ChunkVolume + i] << 8));
        c.Opacity = opacity[i];
        c.Flags = cellFlags[i];
        c.Tint = 0;
        for (int b = 0; b < 4; ++b) c.Tint |= static_cast<Color32>(tints[b * ChunkVolume + i]) << (8 * b);
    }
    out = std::move(voxels);
    return true;
}

}  // namespace Voxel
