#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/render/BlockTextures.h"
#include "game/world/WorldContent.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

class EarthTerrain;

struct EarthWorldOptions {
    std::optional<std::int32_t> Seed;  // replaces the content's seed (--seed)
    Voxel::WorldOptions World;
};

// Registers the content's voxel types in their order, so the content's type
// index i is the registry's type id i. Outline entries copy the look of the
// block they stand for. Each block's faces are painted into the atlas and
// the type keeps their layers.
void RegisterVoxelTypes(const WorldContent& content, Voxel::VoxelTypeRegistry& types, Engine::BlockTextureAtlas& textures);

// The world definition's biomes and trees from the content (types must be
// registered first). Each tree model becomes one tree per trunk height.
void FillWorldDefinition(const WorldContent& content, const Voxel::VoxelTypeRegistry& types,
                         Voxel::WorldDefinition& definition);

// A voxel world of this content with the terrain generator plugged in, ready
// to be initialised. The block textures its types refer to go to `textures`
// when given (the renderer needs them).
std::unique_ptr<Voxel::VoxelWorld> CreateEarthWorld(const WorldContent& content, const EarthWorldOptions& options = {},
                                                    Engine::BlockTextureAtlas* textures = nullptr);

// The generator of a world made by CreateEarthWorld, or null.
EarthTerrain* EarthTerrainOf(Voxel::VoxelWorld& world);

}  // namespace Brickvale
