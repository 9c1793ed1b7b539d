#pragma once
#include <span>

#include "voxel/storage/VoxelChunk.h"
#include "voxel/world/HeightMapInfo.h"
#include "voxel/world/WorldDefinition.h"

namespace Voxel {

class VoxelWorld;

// The game's terrain generator plugs in here. The world calls the three
// hooks from one thread at a time (its generation thread, or the main thread
// for a height query of a column nobody asked for yet), never two at once,
// so a generator may keep per-chunk scratch state in its fields.
class TerrainGenerator {
public:
    virtual ~TerrainGenerator() = default;

    // Once, while the world initialises, before any other hook. Voxel types
    // may be registered with the world here (env().Types()).
    virtual void Initialize() {}

    // Height (altitude 0..1 of maxHeight) and moisture of column (x, z).
    virtual HeightAndMoisture GetHeightAndMoisture(double x, double z) = 0;

    // The same for the 16 × 16 columns of a chunk in one go: column i at
    // (x0 + i % 16, z0 + i / 16). Each answer must equal GetHeightAndMoisture's.
    virtual void GetColumnBlock(int x0, int z0, std::span<HeightAndMoisture, ColumnsPerChunk> out);

    // Fills a freshly created chunk; returns whether any column was painted.
    // Should also set the chunk's above-surface flag.
    virtual bool PaintChunk(VoxelChunk& chunk) = 0;

    // World settings, copied from the world definition when bound.
    int minHeight = -32;
    int maxHeight = 128;
    int waterLevel = 20;

    // Set by the world before Initialize().
    void Bind(VoxelWorld& world);
    [[nodiscard]] VoxelWorld& env() const { return *_world; }
    [[nodiscard]] const WorldDefinition& world() const;

private:
    VoxelWorld* _world = nullptr;
};

}  // namespace Voxel
