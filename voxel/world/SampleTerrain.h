#pragma once
#include <memory>

#include "voxel/world/TerrainGenerator.h"
#include "voxel/world/VoxelWorld.h"

namespace Voxel {

// A small deterministic landscape (rolling hills, a lake level, caves, trees
// and grass) for headless runs, tests and benchmarks. The game's own terrain
// generator replaces it in the shipped worlds.
class SampleTerrainGenerator : public TerrainGenerator {
public:
    void Initialize() override;
    HeightAndMoisture GetHeightAndMoisture(double x, double z) override;
    bool PaintChunk(VoxelChunk& chunk) override;

    bool caves = true;
    float hillHeight = 12.0f;   // amplitude around the base height
    int baseHeight = 24;        // average ground level
    int paintedChunks = 0;      // counts PaintChunk calls (checked for overlap in tests)

private:
    const VoxelType* _stone = nullptr;
    const VoxelType* _water = nullptr;
    const VoxelType* _bedrock = nullptr;
    int _busy = 0;  // > 0 while a hook runs: a second concurrent call would be a bug
};

// Registers the sample block types ("Grass", "Dirt", "Stone", "Sand",
// "Bedrock", "Water", "Wood", "Leaves", "Glass", "Tall Grass", "Torch") and a
// meadow biome with trees and grass into the world's definition.
void AddSampleContent(VoxelWorld& world);

// A world with the sample content and generator, not yet initialised.
std::unique_ptr<VoxelWorld> MakeSampleWorld(const std::string& name = "Sample", WorldOptions options = {});

}  // namespace Voxel
