/*
 * These tests cover the path a building model takes from text to catalogue: layered text is parsed
 * into bits, a catalogue entry names the model file to read, and a separate check holds the bits
 * against the voxel types a world knows. The shipped catalogue has to pass that check with no
 * findings, while small handmade models each break one rule and must get the matching message.
 * Parser and catalogue errors arrive as CatalogueError, and the tests pin the parts of the text
 * that lead an author to the mistake. The last test covers the lookup of shop icons on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "game/state/BuildingFactory.h"
#include "game/state/BuildingIcons.h"
#include "game/state/BuildingModelCheck.h"
#include "game/state/BuildingModelText.h"
#include "game/state/CatalogueFile.h"
#include "game/world/EarthWorld.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {
namespace fs = std::filesystem;

// Builds the known types from the real world content and the real item catalogue, because the
// check judges both whether an outline type exists and whether its block can be stocked. The atlas
// is here only because registration takes one.
KnownVoxelTypes WorldTypes() {
    Voxel::VoxelTypeRegistry registry;
    Engine::BlockTextureAtlas atlas;
    RegisterVoxelTypes(LoadWorldContent(DefaultWorldContentFolder()), registry, atlas);
    return KnownVoxelTypesOf(registry, ItemFactory::Load(ItemFactory::DefaultFile()));
}

// Turns the outcome into text: the message of a CatalogueError, or an empty string when the text
// parses. An empty result fails the caller's search for "test.txt", so a mistake the parser
// accepts still shows up as a failure. Other exception types pass through and fail the test.
std::string ParseError(const std::string& text) {
    try {
        ParseModelText(text, "test.txt");
        return "";
    } catch (const CatalogueError& e) {
        return e.what();
    }
}

TEST(BuildingModels, EveryCatalogueModelPassesTheCheck) {
    const KnownVoxelTypes types = WorldTypes();
    const BuildingFactory buildings = BuildingFactory::Load(BuildingFactory::DefaultFile());
    // Stops the test here on a short catalogue, which also keeps the call to front() below off an
    // empty list.
    ASSERT_GE(buildings.BuildingDatas.size(), 20u);
    std::set<int> tabs;
    std::set<std::string> files;
    // The start values lie beyond real counts in both directions, so the first building replaces
    // them.
    int smallest = 1 << 30, largest = 0;
    for (const BuildingData& b : buildings.BuildingDatas) {
        // Adds one failure per problem and carries on, so a single run lists the faults of the
        // whole catalogue.
        for (const ModelProblem& p : CheckBuildingModel(b.ModelDefinition, types)) {
            ADD_FAILURE() << b.Name << " (" << b.ModelFile << "): " << Describe(p, b.ModelDefinition);
        }
        tabs.insert(b.TagIndex);
        EXPECT_TRUE(files.insert(b.ModelFile).second) << "two buildings share " << b.ModelFile;
        const int voxels = static_cast<int>(b.ModelDefinition.Bits.size());
        smallest = std::min(smallest, voxels);
        largest = std::max(largest, voxels);
        // Texts the player reads are Chinese: the name holds no ASCII letters.
        EXPECT_EQ(b.Name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos) << b.Name;
    }
    // Compares whole sets, so a tab without buildings fails and so does a building with a tab
    // index outside 1 to 4.
    EXPECT_EQ(tabs, (std::set<int>{1, 2, 3, 4})) << "every shop tab has buildings";
    // Counts bits, not cells of the box: the catalogue needs at least one model of 60 blocks or
    // fewer and one of 3000 or more.
    EXPECT_LE(smallest, 60);
    EXPECT_GE(largest, 3000);
    const auto& first = buildings.BuildingDatas.front();
    EXPECT_EQ(first.LevelUnlock, 1);
    EXPECT_GT(first.AmountFree, 0) << "a new player can build something at once";
}

// Each row holds a model, the cell the problem must carry and a piece of its message. Faults of
// the whole model, such as a missing axis, carry no cell. A box of size 2 1 1 has cells 0 and 1,
// so index 2 is the first one outside.
TEST(BuildingModels, TheCheckNamesEveryKindOfFault) {
    const KnownVoxelTypes types = WorldTypes();
    const ModelBit stone{0, "Stone Trans", 0xFFFFFFFFu};
    const struct {
        const char* what;
        ModelDefinition model;
        std::optional<int> cell;
        std::string mentions;
    } cases[] = {
        {"one bit", {2, 1, 1, 0, {stone}}, std::nullopt, "at least two"},
        {"flat size", {0, 1, 1, 0, {stone, stone}}, std::nullopt, "axis without cells"},
        {"index past the box", {2, 1, 1, 0, {stone, {2, "Stone Trans"}}}, 2, "outside the 2 cells"},
        {"negative index", {2, 1, 1, 0, {stone, {-1, "Stone Trans"}}}, -1, "outside"},
        {"two bits in one cell", {2, 1, 1, 0, {stone, {0, "Glass Trans"}}}, 0, "overlaps itself"},
        {"a real block", {2, 1, 1, 0, {stone, {1, "Stone"}}}, 1, "not an outline type"},
        {"an unknown outline", {2, 1, 1, 0, {stone, {1, "Marble Trans"}}}, 1, "\"Marble Trans\" does not exist"},
        {"a block nobody can stock", {2, 1, 1, 0, {stone, {1, "Bedrock Trans"}}}, 1, "cannot be stocked"},
    };
    for (const auto& c : cases) {
        // Only the first problem is compared, so a model with several faults must report the
        // expected one first.
        const auto problems = CheckBuildingModel(c.model, types);
        ASSERT_FALSE(problems.empty()) << c.what;
        EXPECT_EQ(problems.front().Cell, c.cell) << c.what;
        EXPECT_NE(problems.front().What.find(c.mentions), std::string::npos) << c.what << ": " << problems.front().What;
    }
    // The control case: the same box with two valid bits gives no problem, so the rows above fail
    // for their own fault and not for the shared set-up.
    EXPECT_TRUE(CheckBuildingModel({2, 1, 1, 0, {stone, {1, "Glass Trans"}}}, types).empty());

    // An index is x + sizeX * (z + sizeZ * y). In this 3 by 4 by 2 box, x 1, y 2, z 1 gives 1 + 3
    // * (1 + 2 * 2) = 16. The box has 24 cells, so 99 has no coordinates and is described by its
    // number alone.
    const ModelDefinition tall{3, 4, 2, 0, {stone, {1, "Stone Trans"}}};
    EXPECT_EQ(Describe({1 + 3 * (1 + 2 * 2), "x"}, tall), "cell 16 (x 1, y 2, z 1): x");
    EXPECT_EQ(Describe({99, "x"}, tall), "cell 99: x");
}

// Rows run along z and characters along x, with a dot for an empty cell. The range "layers 2-3"
// repeats its rows, so the single R yields two bits, at 13 and 19, and layer 1 may be left out.
TEST(BuildingModels, LayeredTextNumbersCellsXThenZThenUp) {
    const ModelDefinition m = ParseModelText(R"(# a test
size 3 4 2
offset -1
block S Stone
block R Red Wool #102030
layer 0
S..
..S
layers 2-3
.R.
...
)",
                                             "test.txt");
    EXPECT_EQ(m.SizeX, 3);
    EXPECT_EQ(m.SizeY, 4);
    EXPECT_EQ(m.SizeZ, 2);
    EXPECT_EQ(m.OffsetY, -1);
    ASSERT_EQ(m.Bits.size(), 4u);
    EXPECT_EQ(m.Bits[0].Index, 0);
    EXPECT_EQ(m.Bits[1].Index, 2 + 3 * 1);            // x 2, z 1, y 0
    EXPECT_EQ(m.Bits[2].Index, 1 + 3 * (0 + 2 * 2));  // layer 1 is empty
    EXPECT_EQ(m.Bits[3].Index, 1 + 3 * (0 + 2 * 3));
    // The block name may contain spaces, and the parser adds " Trans" to reach the outline type. A
    // six-digit colour gets full alpha in the low byte; a block without a colour is opaque white.
    EXPECT_EQ(m.Bits[3].VoxelType, "Red Wool Trans");
    EXPECT_EQ(m.Bits[3].Color, 0x102030FFu);
    EXPECT_EQ(m.Bits[0].Color, 0xFFFFFFFFu);
}

TEST(BuildingModels, AMistakeInAModelFileNamesTheLine) {
    const std::string head = "size 2 2 1\nblock S Stone\n";
    const struct {
        const char* what;
        std::string text;
        std::string mentions;
    } cases[] = {
        {"no size", "block S Stone\n", "no \"size\""},
        {"size too big", "size 300 1 1\n", ":1: sizes must be from 1 to 255"},
        {"short row", head + "layer 0\nS\n", ":4: row 0 of layer 0 has 1 cells, not 2"},
        {"unknown symbol", head + "layer 0\nSQ\n", ":4: uses 'Q' at x 1"},
        {"layer above the top", head + "layer 2\nSS\n", ":3: layer 2 is above"},
        {"layers going down", head + "layer 1\nSS\nlayer 0\nSS\n", ":5: layers must go up"},
        {"missing rows", "size 1 1 2\nblock S Stone\nlayer 0\nS\n", "it has 1 of its 2 rows"},
        {"bad colour", "size 1 1 1\nblock S Stone #12\n", ":2: has the colour \"#12\""},
        {"symbol twice", head + "block S Sand\n", ":3: gives the symbol 'S' a second time"},
        {"unknown word", head + "roof 3\n", ":3: does not know \"roof\""},
        {"empty model", head + "layer 0\n..\n", "has no blocks"},
    };
    for (const auto& c : cases) {
        const std::string message = ParseError(c.text);
        EXPECT_NE(message.find("test.txt"), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << c.what << ": " << message;
    }
}

TEST(BuildingModels, TheCatalogueReadsModelFilesBesideItAndNowhereElse) {
    Testing::TempDir dir;
    fs::create_directories(dir.Path() / "catalogues");
    fs::create_directories(dir.Path() / "buildings");
    std::ofstream(dir.Path() / "buildings" / "box.txt") << "size 2 1 1\nblock S Stone\nlayer 0\nSS\n";
    // Rewrites the same catalogue file on each call. The stream is a temporary that closes at the
    // end of its statement, so the text is on disk before Load opens the path. The name goes into
    // the JSON unescaped and must hold no quotes or backslashes.
    const auto catalogue = [&](const std::string& file) {
        const fs::path path = dir.Path() / "catalogues" / "buildings.json";
        std::ofstream(path) << R"({"BuildingDatas":[{"Name":"箱子","Id":0,"LevelUnlock":1,"TagIndex":4,
            "TYPE_BUILDING":"_others","GemReward":0,"GoldReward":5,"ExpReward":5,"AmountFree":1,"Price":10,
            "TypePrice":"Gold","Model":{"File":")" + file + R"("}}]})";
        return path;
    };
    const BuildingFactory loaded = BuildingFactory::Load(catalogue("box.txt"));
    ASSERT_EQ(loaded.BuildingDatas.size(), 1u);
    EXPECT_EQ(loaded.BuildingDatas[0].ModelFile, "box.txt");
    EXPECT_EQ(loaded.BuildingDatas[0].ModelDefinition.Bits.size(), 2u);

    // The first path leads from the buildings folder to a file that does exist, the catalogue
    // itself, so its refusal can't be put down to a missing file.
    for (const std::string bad : {"../catalogues/buildings.json", "sub/box.txt", "missing.txt"}) {
        try {
            BuildingFactory::Load(catalogue(bad));
            ADD_FAILURE() << bad << " was read";
        } catch (const CatalogueError& e) {
            // The message must name both the entry and its field, so that a bad line can be found
            // in a long catalogue.
            const std::string message = e.what();
            EXPECT_NE(message.find("BuildingDatas[0]"), std::string::npos) << message;
            EXPECT_NE(message.find("\"Model\""), std::string::npos) << message;
        }
    }
}

TEST(BuildingModels, AnIconIsFoundOnlyWhenItWasDrawn) {
    Testing::TempDir dir;
    // The variable belongs to the whole process, so it is removed again at the end to keep later
    // tests from looking in this folder.
    setenv("BRICKVALE_BUILDING_ICONS", dir.Path().c_str(), 1);
    BuildingData hut;
    hut.Icon = "hut";
    EXPECT_FALSE(BuildingIconFile(hut).has_value()) << "not drawn yet: the shop falls back";
    // The content is no real image: the lookup goes by the file's presence and does not decode it.
    std::ofstream(dir.Path() / "hut.png") << "png";
    ASSERT_TRUE(BuildingIconFile(hut).has_value());
    EXPECT_EQ(*BuildingIconFile(hut), dir.Path() / "hut.png");
    BuildingData sneaky;
    sneaky.Icon = "../hut";
    EXPECT_FALSE(BuildingIconFile(sneaky).has_value());
    unsetenv("BRICKVALE_BUILDING_ICONS");
}

}  // namespace
}  // namespace Brickvale
