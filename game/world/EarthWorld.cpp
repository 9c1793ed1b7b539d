/*
 * Turns the content tables into a running voxel world. CreateEarthWorld makes the world from the
 * plain settings, registers the voxel types, then fills in trees and biomes and attaches the
 * terrain generator. That order matters: biomes, tree models and the generator look types up by
 * name in the registry, so the types must be there first. Links between types are stored as
 * content indices and used as registry ids, which holds only while both lists keep the same order.
 */
#include "game/world/EarthWorld.h"

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "game/world/EarthTerrain.h"
#include "game/world/TreeShapes.h"

namespace Brickvale {
namespace {

// Content colours are 0xAARRGGBB; the voxel engine's are 0xAABBGGRR.
Voxel::Color32 ToColor32(std::uint32_t argb) {
    // For 0x80FF4020 this gives a = 0x80, r = 0xFF, g = 0x40, b = 0x20, which the engine's byte
    // order holds as 0x802040FF.
    const std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFFu, g = (argb >> 8) & 0xFFu, b = argb & 0xFFu;
    return Voxel::MakeColor(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                            static_cast<std::uint8_t>(a));
}

// Same ARGB input as ToColor32, scaled to 0..1 with alpha last: 0x80FF4020 becomes about (1.0,
// 0.251, 0.125, 0.502).
glm::vec4 ToVec4(std::uint32_t argb) {
    return {static_cast<float>((argb >> 16) & 0xFFu) / 255.0f, static_cast<float>((argb >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(argb & 0xFFu) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

// Returns the content's index as a registry id without asking the registry, so it also works for
// types that are registered later. A name the content doesn't have gives EmptyType.
Voxel::VoxelTypeId IdOf(const WorldContent& content, const std::string& name) {
    const auto index = content.FindVoxelType(name);
    return index ? *index : Voxel::EmptyType;
}

Engine::FaceTextureDesc ToFaceTexture(const FaceLook& face) {
    // FacePattern lists the renderer's patterns in the renderer's order.
    static_assert(static_cast<int>(FacePattern::Plain) == static_cast<int>(Engine::TexturePattern::Plain));
    static_assert(static_cast<int>(FacePattern::Cactus) == static_cast<int>(Engine::TexturePattern::Cactus));
    // The cast goes by number. The asserts compare Plain and Cactus alone, so the order of the
    // other patterns has to be kept in step by hand.
    return {static_cast<Engine::TexturePattern>(face.Pattern), face.Base, face.Accent};
}

std::array<std::uint16_t, Voxel::FaceCount> TextureLayers(const VoxelTypeData& t, Engine::BlockTextureAtlas& atlas) {
    // A type without a look adds nothing to the atlas and gets layer 0 on every face.
    if (!t.Look) return {};
    return atlas.Add(Engine::BlockTextureDesc::Column(t.Name, ToFaceTexture(t.Look->Top), ToFaceTexture(t.Look->Side),
                                                      ToFaceTexture(t.Look->Bottom)));
}

// Leaves Index and Textures alone: RegisterVoxelTypes sets the textures and checks the id that
// registration gives.
Voxel::VoxelType Convert(const WorldContent& content, const VoxelTypeData& t) {
    Voxel::VoxelType v;
    v.Name = t.Name;
    switch (t.RenderType) {
        case VoxelRenderType::Opaque: v.RenderType = Voxel::RenderType::Opaque; break;
        case VoxelRenderType::Cutout: v.RenderType = Voxel::RenderType::Cutout; break;
        case VoxelRenderType::Water: v.RenderType = Voxel::RenderType::Water; break;
        case VoxelRenderType::CrossedPlant: v.RenderType = Voxel::RenderType::CrossedPlant; break;
        case VoxelRenderType::Empty: v.RenderType = Voxel::RenderType::Invisible; break;
        // Matches what OutlineOf sets, so an outline entry whose block isn't found is still drawn
        // as a cutout.
        case VoxelRenderType::Outline: v.RenderType = Voxel::RenderType::Cutout; break;
    }
    switch (t.Shape) {
        case VoxelShape::Full: v.Shape = Voxel::VoxelShape::Full; break;
        case VoxelShape::HalfBottom: v.Shape = Voxel::VoxelShape::HalfBottom; break;
        case VoxelShape::HalfTop: v.Shape = Voxel::VoxelShape::HalfTop; break;
    }
    v.Opacity = t.Opacity;
    // The content's water height counts for water alone; other types get the full level whatever
    // their entry says.
    v.WaterHeight = t.RenderType == VoxelRenderType::Water ? t.WaterHeight : Voxel::WaterLevelFull;
    v.TintColor = ToColor32(t.Tint);
    v.Hardness = t.Hardness;
    v.footfalls = t.footfalls;
    v.jumpSound = t.jumpSound;
    v.landingSound = t.landingSound;
    if (t.diveColor) v.diveColor = ToVec4(*t.diveColor);
    v.ForAutoBuilding = t.ForAutoBuilding;
    v.ReplacementType = IdOf(content, t.ReplacementType);
    v.IsBedrock = t.IsBedrock;
    v.IsVegetation = t.IsVegetation;
    v.promotesTo = IdOf(content, t.promotesTo);
    v.allowUpsideDownVoxel = t.allowUpsideDownVoxel;
    v.upsideDownVoxel = IdOf(content, t.upsideDownVoxel);
    v.isUpsideDown = t.isUpsideDown;
    return v;
}

// An outline looks like its block, see-through and without the block's behaviour.
Voxel::VoxelType OutlineOf(const Voxel::VoxelType& block, const std::string& name) {
    // Copying first keeps whatever isn't reset below, such as the block's texture layers, tint,
    // shape and sounds.
    Voxel::VoxelType outline = block;
    outline.Name = name;
    // The copy carries the block's own id, which must not go along to the new type.
    outline.Index = Voxel::EmptyType;
    outline.RenderType = Voxel::RenderType::Cutout;
    outline.Opacity = 3;
    outline.ForAutoBuilding = true;
    // Leads from the outline back to the block it stands for. The block comes out of the registry,
    // so its Index is already final.
    outline.ReplacementType = block.Index;
    outline.IsBedrock = false;
    outline.promotesTo = Voxel::EmptyType;
    outline.allowUpsideDownVoxel = false;
    outline.upsideDownVoxel = Voxel::EmptyType;
    outline.isUpsideDown = false;
    outline.Hardness = 0;
    outline.LightEmission = 0;
    return outline;
}

Voxel::ModelDefinition TreeModelOf(const TreeModel& tree, int trunkHeight, const Voxel::VoxelTypeRegistry& types,
                                   const WorldContent& content, glm::ivec3& root) {
    const auto cells = TreeCells(tree, trunkHeight);
    // Starting both corners at zero keeps the origin inside the box even if no cell lies there, so
    // the root is never negative. With offsets from (-2, 0, -2) to (2, 6, 2) the size is 5 × 7 ×
    // 5, the root is (2, 0, 2), and a cell at (-2, 4, 1) moves to (0, 4, 3).
    glm::ivec3 lo(0), hi(0);
    for (const TreeCell& c : cells) {
        lo = glm::min(lo, c.Offset);
        hi = glm::max(hi, c.Offset);
    }
    Voxel::ModelDefinition model;
    model.Name = tree.Name + " " + std::to_string(trunkHeight);
    model.sizeX = hi.x - lo.x + 1;
    model.sizeY = hi.y - lo.y + 1;
    model.sizeZ = hi.z - lo.z + 1;
    for (const TreeCell& c : cells) {
        const glm::ivec3 at = c.Offset - lo;
        Voxel::ModelBit bit;
        bit.voxelIndex = model.IndexOf(at.x, at.y, at.z);
        bit.voxelDefinition = types.Find(content.Type(c.Type).Name);
        model.bits.push_back(bit);
    }
    root = -lo;
    return model;
}

}  // namespace

void RegisterVoxelTypes(const WorldContent& content, Voxel::VoxelTypeRegistry& types, Engine::BlockTextureAtlas& textures) {
    // Entry 0 is not registered, so the first type registered here must get id 1 for the numbering
    // to match.
    for (std::size_t i = 1; i < content.VoxelTypes.size(); ++i) {
        const VoxelTypeData& t = content.VoxelTypes[i];
        Voxel::VoxelType type = Convert(content, t);
        type.Textures = TextureLayers(t, textures);
        if (t.ForAutoBuilding && type.ReplacementType != Voxel::EmptyType) {
            // Finds only types registered so far, so a block has to come before its outline in the
            // content. Otherwise the entry goes in as Convert made it.
            if (const Voxel::VoxelType* block = types.TryGet(type.ReplacementType)) {
                type = OutlineOf(*block, t.Name);
                // The vegetation flag comes from the outline's own entry, not from the block.
                type.IsVegetation = t.IsVegetation;
            }
        }
        const Voxel::VoxelType* registered = types.Register(std::move(type));
        // A wrong id is logged and the loop goes on, although every link made by IdOf relies on
        // the ids matching.
        if (!registered || registered->Index != i) {
            Engine::Log::error("Voxel type \"{}\" did not get id {}: the world's types were registered out of order", t.Name, i);
        }
    }
}

void FillWorldDefinition(const WorldContent& content, const Voxel::VoxelTypeRegistry& types, Voxel::WorldDefinition& definition) {
    auto type = [&](VoxelTypeIndex index) { return types.Find(content.Type(index).Name); };
    definition.trees.clear();
    // For each content tree, the positions of its height variants in definition.trees. Positions
    // stay valid while that list grows; pointers would not.
    std::vector<std::vector<std::size_t>> variants(content.Trees.size());
    for (std::size_t t = 0; t < content.Trees.size(); ++t) {
        const TreeModel& tree = content.Trees[t];
        for (int h = tree.TrunkHeightMin; h <= tree.TrunkHeightMax; ++h) {
            Voxel::TreeDefinition def;
            def.Model = TreeModelOf(tree, h, types, content, def.Root);
            def.Name = def.Model.Name;
            // Taken before the push, so the size is the index the new tree is about to get.
            variants[t].push_back(definition.trees.size());
            definition.trees.push_back(std::move(def));
        }
    }
    // Pointers into the trees list, now that it no longer grows.
    definition.biomes.clear();
    for (const BiomeData& b : content.Biomes) {
        Voxel::BiomeDefinition biome;
        biome.Name = b.Name;
        biome.zones.push_back({b.AltitudeMin, b.AltitudeMax, b.MoistureMin, b.MoistureMax});
        biome.voxelTop = type(b.Top);
        biome.voxelDirt = type(b.Dirt);
        biome.treeDensity = b.TreeDensity;
        for (std::size_t t : b.Trees) {
            // Splits one tree's weight among its heights, so a tree with many variants isn't
            // picked more often: trunk heights 4 to 6 make three variants of 1/3 each. With no
            // variants the share goes unused.
            const float share = 1.0f / static_cast<float>(variants[t].size());
            for (std::size_t v : variants[t]) biome.trees.push_back({&definition.trees[v], share});
        }
        biome.vegetationDensity = b.PlantDensity;
        for (VoxelTypeIndex p : b.Plants) biome.vegetation.push_back({type(p), 1.0f});
        biome.underwaterVegetationDensity = b.UnderwaterPlantDensity;
        for (VoxelTypeIndex p : b.UnderwaterPlants) biome.underwaterVegetation.push_back({type(p), 1.0f});
        for (const OreEntry& o : b.Ores) {
            Voxel::BiomeOre ore;
            ore.ore = o.Ore ? type(*o.Ore) : nullptr;
            ore.probabilityMin = o.probabilityMin;
            ore.probabilityMax = o.probabilityMax;
            ore.depthMin = o.depthMin;
            ore.depthMax = o.depthMax;
            ore.veinMinSize = o.veinMinSize;
            ore.veinMaxSize = o.veinMaxSize;
            ore.veinsCountMin = o.veinsCountMin;
            ore.veinsCountMax = o.veinsCountMax;
            biome.ores.push_back(ore);
        }
        definition.biomes.push_back(std::move(biome));
    }
    // -1 stands for no default biome.
    definition.defaultBiome = content.Settings.DefaultBiome ? static_cast<int>(*content.Settings.DefaultBiome) : -1;
}

std::unique_ptr<Voxel::VoxelWorld> CreateEarthWorld(const WorldContent& content, const EarthWorldOptions& options,
                                                    Engine::BlockTextureAtlas* textures) {
    const WorldSettings& s = content.Settings;
    Voxel::WorldDefinition definition;
    definition.Name = "Earth";
    definition.Seed = options.Seed.value_or(s.Seed);
    definition.minHeight = s.MinHeight;
    definition.maxHeight = s.MaxHeight;
    definition.waterLevel = s.WaterLevel;
    definition.enableVegetation = s.PlantsEnabled;
    // The definition is moved away here, so later steps must go through world->Definition().
    auto world = std::make_unique<Voxel::VoxelWorld>(std::move(definition), options.World);
    // Used when the caller passes no atlas. It is dropped on return, while the types keep the
    // layer numbers it gave out.
    Engine::BlockTextureAtlas ownTextures;
    RegisterVoxelTypes(content, world->Types(), textures ? *textures : ownTextures);
    FillWorldDefinition(content, world->Types(), world->Definition());
    auto terrain = std::make_shared<EarthTerrain>();
    terrain->Configure(content, world->Types());
    // Set after Configure so that the generator ends up with the definition's seed, including one
    // given in the options.
    terrain->Seed = world->Definition().Seed;
    world->SetGenerator(std::move(terrain));
    return world;
}

// The cast gives null both for a world without a generator and for one with a generator of another
// class.
EarthTerrain* EarthTerrainOf(Voxel::VoxelWorld& world) { return dynamic_cast<EarthTerrain*>(world.Generator()); }

}  // namespace Brickvale
