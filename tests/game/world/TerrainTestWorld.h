#pragma once
#include <functional>
#include <memory>

#include "game/world/EarthTerrain.h"
#include "game/world/EarthWorld.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale::Testing {

// A real voxel world of the shipped content, optionally edited first, with
// the terrain generator plugged in and initialised.
struct TerrainTestWorld {
    explicit TerrainTestWorld(const std::function<void(WorldContent&)>& edit = {}, std::optional<std::int32_t> seed = {}) {
        content = LoadWorldContent(DefaultWorldContentFolder());
        if (edit) edit(content);
        EarthWorldOptions options;
        options.Seed = seed;
        options.World.workerThreads = 1;
        world = CreateEarthWorld(content, options);
        terrain = EarthTerrainOf(*world);
    }
    void Initialize() { world->Initialize(); }
    const Voxel::VoxelType& Type(const char* name) const { return *world->Types().Find(name); }
    Voxel::VoxelTypeId Id(const char* name) const { return Type(name).Index; }
    // The chunk centred on (cx, cy, cz), generated on this thread.
    Voxel::VoxelChunk& Chunk(int cy, int cx = 8, int cz = 8) { return *world->GetChunk(glm::dvec3(cx, cy, cz), true); }

    WorldContent content;
    std::unique_ptr<Voxel::VoxelWorld> world;
    EarthTerrain* terrain = nullptr;
};

inline Curve Flat(float value) { return Curve({{0.0f, value}}); }

// The shipped content on flat ground of one height.
inline std::function<void(WorldContent&)> FlatGround(int ground, int waterLevel, int minHeight = 0) {
    return [=](WorldContent& c) {
        c.Settings.MinHeight = minHeight;
        c.Settings.WaterLevel = waterLevel;
        c.Settings.AddOre = false;
        c.Curves.Continentalness = Flat(static_cast<float>(ground));
        c.Curves.Erosion = Flat(0.0f);
        c.Curves.PeaksAndValleys = Flat(0.0f);
    };
}

inline int CountType(const Voxel::VoxelChunk& chunk, Voxel::VoxelTypeId type) {
    int n = 0;
    for (int i = 0; i < Voxel::ChunkVolume; ++i) n += chunk.Get(i).Type == type ? 1 : 0;
    return n;
}

}  // namespace Brickvale::Testing
