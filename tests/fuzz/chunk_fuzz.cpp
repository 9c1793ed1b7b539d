// The world store's chunk blobs: a damaged blob is refused, and one that
// decodes encodes and decodes again to the same cells.
#include <cstdlib>

#include "voxel/persistence/WorldStore.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzInput::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Voxel::ChunkVoxels voxels;
    bool aboveSurface = false;
    if (!Voxel::DecodeChunk({data, size}, voxels, aboveSurface)) return 0;
    const auto again = Voxel::EncodeChunk(voxels, aboveSurface);
    Voxel::ChunkVoxels decoded;
    bool decodedAbove = !aboveSurface;
    if (!Voxel::DecodeChunk(again, decoded, decodedAbove) || decodedAbove != aboveSurface) std::abort();
    for (int i = 0; i < 16 * 16 * 16; ++i) {
        const auto& a = voxels.Get(i);
        const auto& b = decoded.Get(i);
        if (a.Type != b.Type || a.Opacity != b.Opacity || a.Flags != b.Flags) std::abort();
    }
    return 0;
}
