/*
 * Turns five JSON files into one WorldContent, replacing the names written in them with indices
 * into its lists. Voxel types are read first because trees, biomes and settings look them up;
 * trees come before the biomes that list them, and biomes before the settings that may pick a
 * default. Each value is checked as it is read, and references between voxel types once all of
 * them are known. The first failure ends the load with an error tied to the node at fault.
 */
#include <map>
#include <set>

#include "engine/platform/DataFolder.h"
#include "game/world/ContentReader.h"
#include "game/world/WorldContent.h"

namespace Brickvale {
namespace {

// Ties a block to its outline type by name: a block called "Stone" needs a second type called
// "Stone Trans".
constexpr const char* kTransSuffix = " Trans";

// The parsed document lives in the caller's storage. Each reader declares that storage before its
// root node, so the document outlives the nodes used to read it; keep that order in new readers.
ContentNode OpenFile(const std::filesystem::path& folder, const char* name, nlohmann::json& storage) {
    const std::filesystem::path file = folder / name;
    storage = ContentNode::ParseFile(file, file.string());
    return ContentNode(storage, file.string(), "");
}

// The match is exact, including upper and lower case. There is no default, since the opacity,
// water height and look rules in ParseVoxelType all depend on the result.
VoxelRenderType ParseRenderType(const ContentNode& node) {
    static const std::map<std::string, VoxelRenderType> kinds = {
        {"air", VoxelRenderType::Empty},     {"opaque", VoxelRenderType::Opaque},
        {"cutout", VoxelRenderType::Cutout}, {"water", VoxelRenderType::Water},
        {"plant", VoxelRenderType::CrossedPlant}, {"outline", VoxelRenderType::Outline}};
    const std::string text = node.String();
    const auto it = kinds.find(text);
    if (it == kinds.end()) node.Fail("must be one of air, opaque, cutout, water, plant, outline, not \"" + text + "\"");
    return it->second;
}

// A type without the field is a full block, but a field with an unknown word is an error. Nothing
// is returned after the last Fail, so the function relies on it throwing.
VoxelShape ParseShape(const ContentNode& type) {
    const auto field = type.OptionalField("shape");
    if (!field) return VoxelShape::Full;
    const std::string text = field->String();
    if (text == "full") return VoxelShape::Full;
    if (text == "halfBottom") return VoxelShape::HalfBottom;
    if (text == "halfTop") return VoxelShape::HalfTop;
    field->Fail("must be one of full, halfBottom, halfTop, not \"" + text + "\"");
}

// Used only when the file gives no opacity. Air, crossed plants and outlines fall to 0; 15 and 2
// are the same values as kOpacitySolid and kOpacityWater in TerrainChunk.h.
std::uint8_t DefaultOpacity(VoxelRenderType kind) {
    switch (kind) {
        case VoxelRenderType::Opaque: return 15;
        case VoxelRenderType::Cutout: return 15;
        case VoxelRenderType::Water: return 2;
        default: return 0;
    }
}

// Pattern and base colour are required. Without an accent the face keeps the default from
// FaceLook, 0x404040.
FaceLook ParseFace(const ContentNode& node) {
    static const std::map<std::string, FacePattern> patterns = {
        {"noise", FacePattern::Noise},     {"sand", FacePattern::Sand},         {"grain", FacePattern::Grain},
        {"rings", FacePattern::Rings},     {"planks", FacePattern::Planks},     {"speckles", FacePattern::Speckles},
        {"grassTop", FacePattern::GrassTop}, {"grassSide", FacePattern::GrassSide}, {"bricks", FacePattern::Bricks},
        {"cobble", FacePattern::Cobble},   {"leaves", FacePattern::Leaves},     {"plant", FacePattern::Plant},
        {"flower", FacePattern::Flower},   {"water", FacePattern::Water},       {"glass", FacePattern::Glass},
        {"plain", FacePattern::Plain},     {"layers", FacePattern::Layers},     {"wool", FacePattern::Wool},
        {"slab", FacePattern::Slab},       {"cactus", FacePattern::Cactus}};
    FaceLook face;
    const ContentNode pattern = node.Field("pattern");
    const auto it = patterns.find(pattern.String());
    if (it == patterns.end()) {
        pattern.Fail("must be one of noise, sand, grain, rings, planks, speckles, grassTop, grassSide, bricks, cobble, "
                     "leaves, plant, flower, water, glass, plain, layers, wool, slab, cactus, not \"" + pattern.String() + "\"");
    }
    face.Pattern = it->second;
    const ContentNode base = node.Field("base");
    // Seven characters are the # and six digits, so a longer form with an alpha part is refused
    // before it is converted. The mask below then leaves just the 0xRRGGBB part that FaceLook
    // holds.
    if (base.String().size() != 7) base.Fail("must be a colour like \"#RRGGBB\", not \"" + base.String() + "\"");
    face.Base = base.Color() & 0xFFFFFFu;
    if (auto accent = node.OptionalField("accent")) {
        if (accent->String().size() != 7) accent->Fail("must be a colour like \"#RRGGBB\", not \"" + accent->String() + "\"");
        face.Accent = accent->Color() & 0xFFFFFFu;
    }
    return face;
}

// Either "all" faces alike, or "top" and "side" with an optional "bottom" (the side's by default).
std::optional<VoxelLook> ParseLook(const ContentNode& type) {
    // A missing look is not an error here, because air and outline types may go without one;
    // ParseVoxelType decides whether the type needs it.
    const auto look = type.OptionalField("look");
    if (!look) return std::nullopt;
    VoxelLook out;
    // When "all" is present it wins, and any "top", "side" or "bottom" beside it is not read.
    if (auto all = look->OptionalField("all")) {
        out.Top = out.Side = out.Bottom = ParseFace(*all);
        return out;
    }
    out.Top = ParseFace(look->Field("top"));
    out.Side = ParseFace(look->Field("side"));
    out.Bottom = look->Has("bottom") ? ParseFace(look->Field("bottom")) : out.Side;
    return out;
}

// A missing key and an empty list give the same result, an empty vector.
std::vector<std::string> ParseStringList(const ContentNode& owner, const std::string& key) {
    std::vector<std::string> out;
    if (auto list = owner.OptionalField(key)) {
        for (const auto& item : list->Items()) out.push_back(item.String());
    }
    return out;
}

// Checks what can be judged from one type alone. Names of other types are only stored here, and
// ReadVoxelTypes looks them up after the whole list is read, so a type may name one that comes
// later in the file.
VoxelTypeData ParseVoxelType(const ContentNode& node) {
    VoxelTypeData t;
    t.Name = node.String("name");
    // The empty name belongs to the built-in voxel at index 0, and FindVoxelType treats it as no
    // name at all.
    if (t.Name.empty()) node.Fail("name", "must not be empty");
    t.RenderType = ParseRenderType(node.Field("renderType"));
    t.Shape = ParseShape(node);
    // RenderType has to be parsed before this, as the defaults here and on the next line come from
    // it. A water type that gives neither field gets opacity 2 and water height 15; an opaque one
    // gets 15 and 0.
    t.Opacity = static_cast<std::uint8_t>(node.Int("opacity", 0, 15, DefaultOpacity(t.RenderType)));
    t.WaterHeight = static_cast<std::uint8_t>(node.Int("waterHeight", 0, 15, t.RenderType == VoxelRenderType::Water ? 15 : 0));
    t.Look = ParseLook(node);
    // The two render types left out here are the ones that may have no look.
    const bool drawn = t.RenderType != VoxelRenderType::Empty && t.RenderType != VoxelRenderType::Outline;
    if (drawn && !t.Look) node.Fail("look", "is missing: a drawn block needs its faces");
    if (auto tint = node.OptionalField("tint")) t.Tint = tint->Color();
    t.Hardness = node.Int("hardness", 0, 1000000, 100);
    t.footfalls = ParseStringList(node, "footfalls");
    t.jumpSound = node.String("jumpSound", "");
    t.landingSound = node.String("landingSound", "");
    if (auto dive = node.OptionalField("diveColor")) t.diveColor = dive->Color();
    t.ForAutoBuilding = node.Bool("ForAutoBuilding", false);
    t.ReplacementType = node.String("replacementType", "");
    t.IsBedrock = node.Bool("IsBedrock", false);
    t.IsVegetation = node.Bool("IsVegetation", false);
    t.promotesTo = node.String("promotesTo", "");
    t.allowUpsideDownVoxel = node.Bool("allowUpsideDownVoxel", false);
    t.upsideDownVoxel = node.String("upsideDownVoxel", "");
    t.isUpsideDown = node.Bool("isUpsideDown", false);
    // Only the presence of the two names is checked here, not whether such types exist.
    if (t.ForAutoBuilding && t.ReplacementType.empty()) node.Fail("replacementType", "is missing: an outline type names the block that fills it");
    if (t.allowUpsideDownVoxel && t.upsideDownVoxel.empty()) node.Fail("upsideDownVoxel", "is missing while allowUpsideDownVoxel is true");
    return t;
}

// True for opaque, cutout and plant blocks that are not outlines themselves. Without the
// ForAutoBuilding test an outline drawn as cutout would need an outline of its own, "Stone Trans
// Trans", and so on without end.
bool NeedsOutlineType(const VoxelTypeData& t) {
    return !t.ForAutoBuilding && t.RenderType != VoxelRenderType::Empty && t.RenderType != VoxelRenderType::Water &&
           t.RenderType != VoxelRenderType::Outline;
}

// Works in two passes: the first parses every type and records its index by name, the second
// checks the links between types. The file's order fixes the indices, so moving an entry changes
// the index of others.
void ReadVoxelTypes(const std::filesystem::path& folder, WorldContent& content) {
    nlohmann::json storage;
    const ContentNode root = OpenFile(folder, "voxel_types.json", storage);
    const auto items = root.Field("voxelTypes").Items();
    content.VoxelTypes.clear();
    VoxelTypeData empty;
    empty.Name = "";
    empty.RenderType = VoxelRenderType::Empty;
    empty.Opacity = 0;
    // This built-in voxel takes index 0, which shifts the file's entries by one: items[i] becomes
    // VoxelTypes[i + 1].
    content.VoxelTypes.push_back(empty);
    std::map<std::string, std::size_t> byName;
    for (const auto& item : items) {
        VoxelTypeData t = ParseVoxelType(item);
        // The size before the push is the index this type is about to get. emplace refuses a name
        // it already holds, which is how duplicates are found.
        if (!byName.emplace(t.Name, content.VoxelTypes.size()).second) {
            item.Fail("name", "\"" + t.Name + "\" is defined twice");
        }
        content.VoxelTypes.push_back(std::move(t));
    }
    // Terrain painting keeps cells of type index 2 open (caves): that slot must hold air.
    if (content.VoxelTypes.size() < 3 || content.VoxelTypes[2].RenderType != VoxelRenderType::Empty) {
        // Index 2 is the file's second entry, items[1]. A list too short to have one puts the
        // error on the root instead.
        const ContentNode& second = items.size() > 1 ? items[1] : root;
        second.Fail("renderType", "the second voxel type must be cave air (renderType air): index 2 stays open below ground");
    }
    // An empty name means the field was left out, so it passes; whether it may be left out was
    // settled in ParseVoxelType.
    auto requireType = [&](const ContentNode& item, const char* key, const std::string& name) {
        if (!name.empty() && byName.find(name) == byName.end()) item.Fail(key, "names the unknown voxel type \"" + name + "\"");
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const VoxelTypeData& t = content.VoxelTypes[i + 1];
        requireType(items[i], "replacementType", t.ReplacementType);
        requireType(items[i], "promotesTo", t.promotesTo);
        requireType(items[i], "upsideDownVoxel", t.upsideDownVoxel);
        // Air, water and outline types stop here, after their own references have been checked.
        if (!NeedsOutlineType(t)) continue;
        const auto outline = byName.find(t.Name + kTransSuffix);
        if (outline == byName.end()) {
            items[i].Fail("name", "the block \"" + t.Name + "\" has no outline type \"" + t.Name + kTransSuffix + "\"");
        }
        const VoxelTypeData& o = content.VoxelTypes[outline->second];
        // The link must hold both ways: the suffix leads from block to outline, and
        // replacementType must lead back to the same block.
        if (!o.ForAutoBuilding || o.ReplacementType != t.Name) {
            // The outline's index less one is its place in items, so the error points at the
            // outline's entry and not at the block's.
            items[outline->second - 1].Fail("ForAutoBuilding",
                                            "an outline type must set ForAutoBuilding and name \"" + t.Name + "\" as its replacementType");
        }
        // The ghost of a half slab is half a block, so aiming at it hits what will be built.
        if (o.Shape != t.Shape) {
            items[outline->second - 1].Fail("shape", "an outline type must have the shape of \"" + t.Name + "\"");
        }
    }
}

// Needs the voxel types to be loaded already. An empty name fails like an unknown one, and since
// FindVoxelType starts at 1, the result is never the empty voxel.
VoxelTypeIndex RequireVoxel(const WorldContent& content, const ContentNode& owner, const std::string& key) {
    const ContentNode field = owner.Field(key);
    const std::string name = field.String();
    const auto index = content.FindVoxelType(name);
    if (!index) field.Fail("names the unknown voxel type \"" + name + "\"");
    return *index;
}

// Only a missing key gives no value; a key that is there but names an unknown type still fails.
std::optional<VoxelTypeIndex> OptionalVoxel(const WorldContent& content, const ContentNode& owner, const std::string& key) {
    if (!owner.Has(key)) return std::nullopt;
    return RequireVoxel(content, owner, key);
}

// Voxel names are resolved to indices here, so ReadVoxelTypes must have run before.
void ReadTrees(const std::filesystem::path& folder, WorldContent& content) {
    nlohmann::json storage;
    const ContentNode root = OpenFile(folder, "trees.json", storage);
    content.Trees.clear();
    std::set<std::string> names;
    for (const auto& item : root.Field("trees").Items()) {
        TreeModel tree;
        tree.Name = item.String("name");
        // Biomes refer to trees by name, so a name may stand for one tree only.
        if (!names.insert(tree.Name).second) item.Fail("name", "\"" + tree.Name + "\" is defined twice");
        tree.Trunk = RequireVoxel(content, item, "trunk");
        tree.Leaves = OptionalVoxel(content, item, "leaves");
        tree.TrunkHeightMin = item.Int("trunkHeightMin", 1, 64);
        tree.TrunkHeightMax = item.Int("trunkHeightMax", 1, 64);
        // Together with the lower limit of 1 this keeps the span in TrunkHeightFor at 1 or more.
        // Equal limits are allowed and give a fixed height.
        if (tree.TrunkHeightMax < tree.TrunkHeightMin) item.Fail("trunkHeightMax", "must not be below trunkHeightMin");
        const std::string canopy = item.String("canopy", "none");
        if (canopy == "none") tree.CanopyShape = TreeModel::Canopy::None;
        else if (canopy == "round") tree.CanopyShape = TreeModel::Canopy::Round;
        else if (canopy == "cone") tree.CanopyShape = TreeModel::Canopy::Cone;
        else item.Fail("canopy", "must be one of none, round, cone, not \"" + canopy + "\"");
        tree.CanopyRadius = item.Int("canopyRadius", 0, 8, 0);
        // The canopy functions dereference Leaves, so a shape without a leaves type is refused
        // here. A radius of 0 is accepted, and TreeCells then returns the bare trunk.
        if (tree.CanopyShape != TreeModel::Canopy::None && !tree.Leaves) item.Fail("leaves", "is missing: a canopy needs a leaves type");
        content.Trees.push_back(std::move(tree));
    }
}

// The ore may be left out, but the number fields have no defaults and are checked all the same.
// Each maximum may equal its minimum, which pins the value.
OreEntry ParseOre(const WorldContent& content, const ContentNode& node) {
    OreEntry ore;
    ore.Ore = OptionalVoxel(content, node, "ore");
    ore.probabilityMin = static_cast<float>(node.Number("probabilityMin", 0.0, 1.0));
    ore.probabilityMax = static_cast<float>(node.Number("probabilityMax", 0.0, 1.0));
    if (ore.probabilityMax < ore.probabilityMin) node.Fail("probabilityMax", "must not be below probabilityMin");
    ore.veinsCountMin = node.Int("veinsCountMin", 0, 64);
    ore.veinsCountMax = node.Int("veinsCountMax", 0, 64);
    if (ore.veinsCountMax < ore.veinsCountMin) node.Fail("veinsCountMax", "must not be below veinsCountMin");
    ore.veinMinSize = node.Int("veinMinSize", 1, 256);
    ore.veinMaxSize = node.Int("veinMaxSize", 1, 256);
    if (ore.veinMaxSize < ore.veinMinSize) node.Fail("veinMaxSize", "must not be below veinMinSize");
    ore.depthMin = node.Int("depthMin", 0, 4096);
    ore.depthMax = node.Int("depthMax", 0, 4096);
    if (ore.depthMax < ore.depthMin) node.Fail("depthMax", "must not be below depthMin");
    return ore;
}

// Keeps the file's order and any repeats, so a plant listed twice appears twice in the result. A
// missing key gives an empty list, while an unknown or empty name fails on that list item.
std::vector<VoxelTypeIndex> ParseVoxelList(const WorldContent& content, const ContentNode& owner, const std::string& key) {
    std::vector<VoxelTypeIndex> out;
    if (auto list = owner.OptionalField(key)) {
        for (const auto& item : list->Items()) {
            const std::string name = item.String();
            const auto index = content.FindVoxelType(name);
            if (!index) item.Fail("names the unknown voxel type \"" + name + "\"");
            out.push_back(*index);
        }
    }
    return out;
}

// Uses both the voxel types and the trees, so it has to run after their readers.
void ReadBiomes(const std::filesystem::path& folder, WorldContent& content) {
    nlohmann::json storage;
    const ContentNode root = OpenFile(folder, "biomes.json", storage);
    content.Biomes.clear();
    std::set<std::string> names;
    const auto items = root.Field("biomes").Items();
    if (items.empty()) root.Fail("biomes", "must list at least one biome");
    for (const auto& item : items) {
        BiomeData b;
        b.Name = item.String("name");
        if (!names.insert(b.Name).second) item.Fail("name", "\"" + b.Name + "\" is defined twice");
        b.AltitudeMin = static_cast<float>(item.Number("altitudeMin", -100.0, 100.0));
        b.AltitudeMax = static_cast<float>(item.Number("altitudeMax", -100.0, 100.0));
        // The maximum is exclusive when a biome is picked, so equal limits such as 0.2 and 0.2
        // would never match and are refused, unlike the ore ranges. The test compares the stored
        // floats, so limits that become equal by rounding are refused too.
        if (b.AltitudeMax <= b.AltitudeMin) item.Fail("altitudeMax", "must be above altitudeMin");
        b.MoistureMin = static_cast<float>(item.Number("moistureMin", 0.0, 1.0, 0.0));
        b.MoistureMax = static_cast<float>(item.Number("moistureMax", 0.0, 1.0, 1.0));
        if (b.MoistureMax <= b.MoistureMin) item.Fail("moistureMax", "must be above moistureMin");
        b.Top = RequireVoxel(content, item, "top");
        b.Dirt = RequireVoxel(content, item, "dirt");
        b.TreeDensity = static_cast<float>(item.Number("treeDensity", 0.0, 1.0, 0.0));
        if (auto trees = item.OptionalField("trees")) {
            for (const auto& tree : trees->Items()) {
                const std::string name = tree.String();
                // The list size stands for "not found", as no valid index can reach it. Tree names
                // are unique, so at most one entry matches.
                std::size_t found = content.Trees.size();
                for (std::size_t i = 0; i < content.Trees.size(); ++i) {
                    if (content.Trees[i].Name == name) found = i;
                }
                if (found == content.Trees.size()) tree.Fail("names the unknown tree \"" + name + "\"");
                // Stored as a position in content.Trees, so that list must not be reordered once
                // biomes are read.
                b.Trees.push_back(found);
            }
        }
        b.PlantDensity = static_cast<float>(item.Number("plantDensity", 0.0, 1.0, 0.0));
        b.Plants = ParseVoxelList(content, item, "plants");
        b.UnderwaterPlantDensity = static_cast<float>(item.Number("underwaterPlantDensity", 0.0, 1.0, 0.0));
        b.UnderwaterPlants = ParseVoxelList(content, item, "underwaterPlants");
        if (auto ores = item.OptionalField("ores")) {
            for (const auto& ore : ores->Items()) b.Ores.push_back(ParseOre(content, ore));
        }
        content.Biomes.push_back(std::move(b));
    }
}

// Builds a curve from keys in strictly rising time order; they are checked, not sorted. One key is
// enough, and missing tangents are 0, which makes the curve flat at that key.
Curve ParseCurve(const ContentNode& root, const std::string& key) {
    const ContentNode field = root.Field(key);
    std::vector<Keyframe> keys;
    for (const auto& item : field.Items()) {
        Keyframe k;
        k.Time = static_cast<float>(item.Number("time", -1.0e6, 1.0e6));
        k.Value = static_cast<float>(item.Number("value", -1.0e6, 1.0e6));
        k.InTangent = static_cast<float>(item.Number("inTangent", -1.0e6, 1.0e6, 0.0));
        k.OutTangent = static_cast<float>(item.Number("outTangent", -1.0e6, 1.0e6, 0.0));
        // Times are compared after rounding to float. Near the upper limit floats are 0.0625
        // apart, so 999999.99 and 1000000 count as the same time and the second is refused.
        if (!keys.empty() && k.Time <= keys.back().Time) item.Fail("time", "must be later than the key before it");
        keys.push_back(k);
    }
    if (keys.empty()) field.Fail("needs at least one key");
    return Curve(std::move(keys));
}

// All four curves are required, but their order in the file does not matter because each is found
// by its key.
void ReadCurves(const std::filesystem::path& folder, WorldContent& content) {
    nlohmann::json storage;
    const ContentNode root = OpenFile(folder, "curves.json", storage);
    content.Curves.Continentalness = ParseCurve(root, "Continentalness");
    content.Curves.Erosion = ParseCurve(root, "Erosion");
    content.Curves.PeaksAndValleys = ParseCurve(root, "PeaksAndValleys");
    content.Curves.MergeTerrain = ParseCurve(root, "MergeTerrain");
}

// Runs last, because it looks up voxel types and a biome by name.
void ReadSettings(const std::filesystem::path& folder, WorldContent& content) {
    nlohmann::json storage;
    const ContentNode root = OpenFile(folder, "world.json", storage);
    WorldSettings& s = content.Settings;
    s.Seed = root.Int("seed", INT32_MIN, INT32_MAX);
    s.MinHeight = root.Int("minHeight", -4096, 4096);
    // The lower limit of 1 is what keeps the division by maxHeight valid; minHeight may be zero or
    // negative.
    s.MaxHeight = root.Int("maxHeight", 1, 4096);
    // The generator divides by maxHeight and spans minHeight..maxHeight.
    if (s.MinHeight > s.MaxHeight) {
        root.Fail("minHeight", "must not be above maxHeight (" + std::to_string(s.MinHeight) + " > " + std::to_string(s.MaxHeight) + ")");
    }
    s.WaterLevel = root.Int("waterLevel", -4096, 4096);
    // With fewer than two octaves the noise sums divide by zero.
    s.Octaves = root.Int("octaves", 2, 16);
    s.Persistance = static_cast<float>(root.Number("persistance", 0.01, 4.0));
    s.Lacunarity = static_cast<float>(root.Number("lacunarity", 0.01, 16.0));
    s.AddOre = root.Bool("addOre", true);
    s.PlantsEnabled = root.Bool("plantsEnabled", true);
    s.WaterVoxel = RequireVoxel(content, root, "waterVoxel");
    // An unknown name has already failed in the line above, so the index is valid here. The name
    // must lead to a type that renders as water, not just to any voxel.
    if (content.Type(s.WaterVoxel).RenderType != VoxelRenderType::Water) root.Fail("waterVoxel", "must name a water type");
    // Shore and bedrock may be left out and then hold no value, so code that uses them must test
    // for that first.
    s.ShoreVoxel = OptionalVoxel(content, root, "shoreVoxel");
    s.BedrockVoxel = OptionalVoxel(content, root, "bedrockVoxel");
    s.DefaultBiome.reset();
    // Without the key there is no default biome. With it, the name must match a loaded one, and
    // the biome is kept as a position in content.Biomes.
    if (auto biome = root.OptionalField("defaultBiome")) {
        const std::string name = biome->String();
        for (std::size_t i = 0; i < content.Biomes.size(); ++i) {
            if (content.Biomes[i].Name == name) s.DefaultBiome = i;
        }
        if (!s.DefaultBiome) biome->Fail("names the unknown biome \"" + name + "\"");
    }
}

}  // namespace

// Searches from index 1, so the empty voxel is never returned and a caller can treat no value as
// "unknown". Each call walks the list; names are unique after loading, so the first match is the
// only one.
std::optional<VoxelTypeIndex> WorldContent::FindVoxelType(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    for (std::size_t i = 1; i < VoxelTypes.size(); ++i) {
        if (VoxelTypes[i].Name == name) return static_cast<VoxelTypeIndex>(i);
    }
    return std::nullopt;
}

std::filesystem::path DefaultWorldContentFolder() { return Engine::ContentFolder() / "world"; }

// The result is built in a local and returned only after all five readers succeed. If one throws,
// the caller gets the error and never a half-filled world.
WorldContent LoadWorldContent(const std::filesystem::path& folder) {
    WorldContent content;
    ReadVoxelTypes(folder, content);
    ReadTrees(folder, content);
    ReadBiomes(folder, content);
    ReadCurves(folder, content);
    ReadSettings(folder, content);
    return content;
}

}  // namespace Brickvale
