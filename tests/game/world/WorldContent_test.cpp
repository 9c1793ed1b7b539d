/*
 * Loads the shipped world content through LoadWorldContent and checks what other parts lean on,
 * then feeds the loader damaged copies and checks the ContentError that comes back. BrokenContent
 * makes those copies: it duplicates the shipped folder, changes or removes one JSON field, and
 * hands the folder to the loader. Since the damage is applied to the real files, the cases depend
 * on the order and values of the shipped content.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "game/world/ContentReader.h"
#include "game/world/WorldContent.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {

// The types are looked up by name, so renaming one in the content fails here. The ASSERT lines
// guard the optionals and iterators that are dereferenced just after them; turning them into
// EXPECT would let the test run on into an empty one.
TEST(WorldContent, TheShippedContentLoadsWithEveryTypeTheWorldNeeds) {
    const WorldContent content = LoadWorldContent(DefaultWorldContentFolder());
    for (const char* name :
         {"Grass", "Dirt", "Stone", "Sand", "Gravel", "Snow", "Ice", "Clay", "Bedrock", "Oak Log", "Oak Leaves",
          "Birch Log", "Birch Leaves", "Pine Log", "Pine Leaves", "Planks", "Cobblestone", "Bricks", "Glass", "White Wool",
          "Red Wool", "Blue Wool", "Stone Slab", "Coal Ore", "Iron Ore", "Gold Ore", "Diamond Ore", "Tall Grass",
          "Red Flower", "Cactus", "Sea Grass"}) {
        const auto real = content.FindVoxelType(name);
        ASSERT_TRUE(real) << name;
        // A block and its outline are tied by name in both directions: "Grass" needs "Grass
        // Trans", whose ReplacementType is "Grass" again. Both must share one shape, so the
        // outline covers the same space as the block it stands for.
        const auto outline = content.FindVoxelType(std::string(name) + " Trans");
        ASSERT_TRUE(outline) << name;
        EXPECT_TRUE(content.Type(*outline).ForAutoBuilding);
        EXPECT_EQ(content.Type(*outline).ReplacementType, name);
        EXPECT_EQ(content.Type(*outline).Shape, content.Type(*real).Shape) << name;
    }
    // Painting relies on index 2 being open cave air.
    EXPECT_EQ(content.Type(2).RenderType, VoxelRenderType::Empty);
    EXPECT_TRUE(content.Type(*content.FindVoxelType("Bedrock")).IsBedrock);
    EXPECT_TRUE(content.Type(*content.FindVoxelType("Tall Grass")).IsVegetation);

    const VoxelTypeData& slab = content.Type(*content.FindVoxelType("Stone Slab"));
    EXPECT_TRUE(slab.allowUpsideDownVoxel);
    // The slab refers to its upside-down twin by name, so the twin needs a second lookup. Both
    // halves must promote to the same full block, whichever of them was placed first.
    const VoxelTypeData& slabTop = content.Type(*content.FindVoxelType(slab.upsideDownVoxel));
    EXPECT_TRUE(slabTop.isUpsideDown);
    EXPECT_EQ(slab.promotesTo, "Stone");
    EXPECT_EQ(slabTop.promotesTo, "Stone");
    const VoxelTypeData& water = content.Type(content.Settings.WaterVoxel);
    EXPECT_TRUE(water.diveColor.has_value());
    EXPECT_EQ(water.WaterHeight, 15);
    EXPECT_FALSE(content.Type(*content.FindVoxelType("Grass")).footfalls.empty());

    for (const char* biome : {"Ocean Floor", "Beach", "Plains", "Forest", "Desert", "Snowy Mountains"}) {
        // Biomes are searched by name here, so their order in the file is free for this test,
        // unlike in the broken-file cases below.
        const auto found = std::find_if(content.Biomes.begin(), content.Biomes.end(),
                                        [&](const BiomeData& b) { return b.Name == biome; });
        ASSERT_NE(found, content.Biomes.end()) << biome;
        EXPECT_FALSE(found->Ores.empty()) << biome;
    }
    EXPECT_EQ(content.Trees.size(), 4u);
    EXPECT_GE(content.Settings.Octaves, 2);
}

// Copies the shipped world content into a temporary folder and breaks one field.
class BrokenContent {
public:
    // The pointer is a JSON pointer into the named file, such as "/biomes/0/dirt". With a value,
    // that spot is overwritten; with nullopt, the key "dirt" is erased from its parent
    // "/biomes/0". Erasing goes by key, so the parent must be an object: an array element can't be
    // removed this way.
    BrokenContent(const std::string& file, const std::string& pointer, std::optional<nlohmann::json> value) {
        std::filesystem::copy(DefaultWorldContentFolder(), _dir.Path(), std::filesystem::copy_options::recursive);
        const auto path = _dir.Path() / file;
        // The ordered kind keeps the fields in the order of the file when it is written back,
        // where plain json would sort them by name.
        nlohmann::ordered_json json;
        // The temporary stream closes at the end of the statement, so the file is no longer open
        // for reading when it is rewritten below.
        std::ifstream(path) >> json;
        const nlohmann::ordered_json::json_pointer at(pointer);
        if (value) json[at] = *value;
        else json[at.parent_pointer()].erase(at.back());
        // This temporary closes here too, which flushes the text to disk before a test calls the
        // loader.
        std::ofstream(path) << json.dump(2);
    }
    // The path comes from the folder object held below, so use it only while this BrokenContent
    // lives.
    const std::filesystem::path& Folder() const { return _dir.Path(); }

private:
    Testing::TempDir _dir;
};

TEST(WorldContent, ABrokenFileIsRefusedNamingTheFileTheFieldAndTheReason) {
    using nlohmann::json;
    // pointer and field name the same spot in two spellings: "/biomes/1/top" is where the test
    // does the damage, "biomes[1].top" is how the loader must report it.
    struct Case {
        std::string file, pointer;
        std::optional<json> value;  // nullopt: remove the field
        std::string field, reason;
    };
    // The indices count entries in the shipped files, so inserting or moving a biome, tree or
    // voxel type means updating them here. Some cases also rest on the values around the damaged
    // one: minHeight 200 is refused because the shipped maxHeight is lower, and depthMax 1 because
    // that ore's depthMin is higher.
    const std::vector<Case> cases = {
        {"world.json", "/octaves", json(1), "octaves", "between 2 and 16"},
        {"world.json", "/minHeight", json(200), "minHeight", "must not be above maxHeight"},
        {"world.json", "/maxHeight", json(0), "maxHeight", "between 1"},
        {"world.json", "/seed", std::nullopt, "seed", "is missing"},
        {"world.json", "/persistance", json("half"), "persistance", "must be a number"},
        {"world.json", "/waterVoxel", json("Sand"), "waterVoxel", "must name a water type"},
        {"world.json", "/bedrockVoxel", json("Obsidian"), "bedrockVoxel", "unknown voxel type \"Obsidian\""},
        {"world.json", "/defaultBiome", json("Moon"), "defaultBiome", "unknown biome \"Moon\""},
        {"biomes.json", "/biomes/1/top", json("Grss"), "biomes[1].top", "unknown voxel type \"Grss\""},
        {"biomes.json", "/biomes/0/dirt", std::nullopt, "biomes[0].dirt", "is missing"},
        {"biomes.json", "/biomes/3/ores/0/depthMax", json(1), "biomes[3].ores[0].depthMax", "must not be below depthMin"},
        {"biomes.json", "/biomes/3/ores/0/veinMinSize", json(0), "biomes[3].ores[0].veinMinSize", "between 1 and 256"},
        {"biomes.json", "/biomes/3/ores/1/probabilityMax", json(1.5), "biomes[3].ores[1].probabilityMax", "between 0 and 1"},
        {"biomes.json", "/biomes/4/trees/0", json("Palm"), "biomes[4].trees[0]", "unknown tree \"Palm\""},
        {"biomes.json", "/biomes/2/altitudeMax", json(0.0), "biomes[2].altitudeMax", "must be above altitudeMin"},
        {"trees.json", "/trees/0/trunk", json("Oak Lg"), "trees[0].trunk", "unknown voxel type"},
        {"trees.json", "/trees/2/canopy", json("square"), "trees[2].canopy", "must be one of none, round, cone"},
        {"curves.json", "/Erosion", std::nullopt, "Erosion", "is missing"},
        {"curves.json", "/MergeTerrain/1/time", json(0.0), "MergeTerrain[1].time", "later than the key before it"},
        {"curves.json", "/PeaksAndValleys", json::array(), "PeaksAndValleys", "at least one key"},
        {"voxel_types.json", "/voxelTypes/2/renderType", json("shiny"), "voxelTypes[2].renderType", "must be one of"},
        {"voxel_types.json", "/voxelTypes/3/look/all/base", json("brown"), "voxelTypes[3].look.all.base", "must be a colour"},
        {"voxel_types.json", "/voxelTypes/2/look/top/pattern", json("stripes"), "voxelTypes[2].look.top.pattern", "must be one of noise"},
        {"voxel_types.json", "/voxelTypes/4/look", std::nullopt, "voxelTypes[4].look", "is missing"},
        {"voxel_types.json", "/voxelTypes/1/renderType", json("outline"), "voxelTypes[1].renderType", "must be cave air"},
        {"voxel_types.json", "/voxelTypes/4/opacity", json(16), "voxelTypes[4].opacity", "between 0 and 15"},
        {"voxel_types.json", "/voxelTypes/3/name", json("Grass"), "voxelTypes[3].name", "defined twice"},
        {"voxel_types.json", "/voxelTypes/2/name", json("Turf"), "voxelTypes[2].name", "no outline type \"Turf Trans\""},
        {"voxel_types.json", "/voxelTypes/2/promotesTo", json("Gold Block"), "voxelTypes[2].promotesTo", "unknown voxel type"},
        {"voxel_types.json", "/voxelTypes/71/shape", json("full"), "voxelTypes[71].shape", "must have the shape of \"Stone Slab\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + c.pointer);
        // Made afresh for each case, so one case's damage can't reach the next.
        const BrokenContent broken(c.file, c.pointer, c.value);
        try {
            (void)LoadWorldContent(broken.Folder());
            // Reaching this point means the loader took the broken file. The failure isn't fatal,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // The file and the reason are matched as fragments, so the error may carry a full
            // path, and "between 1" leaves the upper limit free to change. The field must match
            // exactly.
            EXPECT_NE(e.File().find(c.file), std::string::npos) << e.what();
            EXPECT_EQ(e.Field(), c.field) << e.what();
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST(WorldContent, AnUnreadableOrMissingFileIsNamed) {
    Testing::TempDir dir;
    std::filesystem::copy(DefaultWorldContentFolder(), dir.Path(), std::filesystem::copy_options::recursive);
    // Cut off in the middle of the array, so parsing fails before any field can be looked at.
    std::ofstream(dir.Path() / "biomes.json") << "{ \"biomes\": [ ";
    try {
        (void)LoadWorldContent(dir.Path());
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(e.File().find("biomes.json"), std::string::npos);
        EXPECT_NE(e.Reason().find("not valid JSON"), std::string::npos);
    }
    // Now two files are wrong at once: curves.json is gone and biomes.json is valid JSON with no
    // biomes. Either is reason enough to refuse, so just the error type is checked and not which
    // file is named.
    std::filesystem::remove(dir.Path() / "curves.json");
    std::ofstream(dir.Path() / "biomes.json") << "{}";
    EXPECT_THROW((void)LoadWorldContent(dir.Path()), ContentError);
    try {
        (void)LoadWorldContent(dir.Path() / "nowhere");
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        // No file exists in this folder, so the name expected here fixes voxel_types.json as the
        // one reported first.
        EXPECT_NE(e.File().find("voxel_types.json"), std::string::npos);
        EXPECT_EQ(e.Reason(), "cannot be opened");
    }
}

}  // namespace
}  // namespace Brickvale
