/*
 * Calls the model tool's capture, import and check commands in-process and examines exit codes,
 * messages and written files. The capture tests save a world and shut it down first, so that the
 * command finds it in the data folder; the import test builds small binary volumes byte by byte.
 * Models that come out are loaded again, compared with what went in and given to the check
 * command. In these cases 0 is success, 1 means the content was refused, and 2 means bad arguments
 * or a source that is not there.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/render/BlockTextures.h"
#include "game/building/ModelBox.h"
#include "game/state/BuildingFactory.h"
#include "game/state/BuildingModelText.h"
#include "game/state/BuildingVoxelModel.h"
#include "game/world/EarthTerrain.h"
#include "game/world/EarthWorld.h"
#include "tests/support/TempDir.h"
#include "tools/model/CaptureCommands.h"
#include "tools/model/Commands.h"

namespace Brickvale::ModelTool {
namespace {
namespace fs = std::filesystem;
using Testing::TempDir;

// Out and Err are kept apart so that a test can require a refusal to print nothing as normal
// output.
struct CommandResult {
    int Code = 0;
    std::string Out, Err;
};

CommandResult Capture(const CaptureOptions& options) {
    std::ostringstream out, err;
    const int code = RunCapture(options, out, err);
    return {code, out.str(), err.str()};
}
CommandResult Import(const ImportOptions& options) {
    std::ostringstream out, err;
    const int code = RunImport(options, out, err);
    return {code, out.str(), err.str()};
}
CommandResult Check(const std::vector<std::string>& files) {
    std::ostringstream out, err;
    const int code = RunCheck({files, false}, out, err);
    return {code, out.str(), err.str()};
}

// The world comes back uninitialized and without a store; a test that wants to save has to open
// the store before Initialize.
std::unique_ptr<Voxel::VoxelWorld> EarthWorld() {
    EarthWorldOptions options;
    options.World.workerThreads = 1;
    return CreateEarthWorld(LoadWorldContent(DefaultWorldContentFolder()), options);
}

// Builds the form the command line takes, such as "37,80,-21".
std::string Corner(glm::ivec3 c) { return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z); }

// The hut of the catalogue, put down whole with real blocks in a world.
const BuildingData& Hut() {
    // Loaded once and kept, so the returned reference stays valid for the whole run.
    static const BuildingFactory buildings = BuildingFactory::Load(BuildingFactory::DefaultFile());
    return buildings.BuildingDatas.at(0);
}

// The real block type of each model cell, as a world shows it from `origin`.
std::map<int, std::string> CellsInWorld(Voxel::VoxelWorld& world, const ModelDefinition& model, glm::ivec3 origin) {
    std::map<int, std::string> cells;
    for (int y = 0; y < model.SizeY; ++y)
        for (int z = 0; z < model.SizeZ; ++z)
            for (int x = 0; x < model.SizeX; ++x) {
                // Adding 0.5 aims at the middle of the cell, away from the border it shares with
                // its neighbours.
                const Voxel::VoxelCell c = world.GetVoxel(glm::dvec3(origin + glm::ivec3(x, y, z)) + 0.5, true);
                // The key is the cell's index within the model, not its place in the world, so
                // maps taken at two different origins can be compared directly. Empty cells are
                // left out.
                if (!c.IsEmpty()) cells[model.CellIndex(x, y, z)] = world.TypeOf(c).Name;
            }
    return cells;
}

TEST(CaptureCommand, AHouseBuiltInASavedWorldIsCapturedAndRebuiltCellForCell) {
    TempDir data;
    const ModelDefinition& hut = Hut().ModelDefinition;
    glm::ivec3 origin{0};
    std::map<int, std::string> built;
    {
        // The world is saved and shut down within this block, before the capture command reads the
        // store.
        auto world = EarthWorld();
        ASSERT_TRUE(world->OpenStore((data.Path() / "Worlds").string()));
        world->Initialize();
        // Twenty cells above the ground at that column, so that terrain does not get into the
        // captured box.
        origin = {37, EarthTerrainOf(*world)->TerrainHeight(37.0, -21.0) + 20, -21};
        ASSERT_TRUE(CellsInWorld(*world, hut, origin).empty()) << "the hut's box is open air";
        const Voxel::ModelDefinition model = ToVoxelModel(hut, "hut", world->Types());
        EXPECT_EQ(RebuildModel(*world, model, origin, {0.0f, 255.0f}), static_cast<int>(hut.Bits.size()));
        built = CellsInWorld(*world, hut, origin);
        ASSERT_TRUE(world->SaveGame());
        world->Shutdown();
    }
    // Each bit of the model must have become one filled cell, or the comparisons below would start
    // from an incomplete hut.
    ASSERT_EQ(built.size(), hut.Bits.size());

    const fs::path out = data.Path() / "hut-captured.txt";
    // The far corner is exclusive, so origin plus size encloses exactly the model's cells.
    const glm::ivec3 far = origin + glm::ivec3(hut.SizeX, hut.SizeY, hut.SizeZ);
    // The far corner is given first here, so the command has to sort the two corners itself. The
    // JSON capture further down passes them in the usual order.
    const CommandResult run = Capture({data.Path().string(), "Earth", Corner(far), Corner(origin), out.string(), {}});
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_NE(run.Out.find(std::to_string(hut.Bits.size()) + " voxels in " + std::to_string(hut.SizeX) + " x "),
              std::string::npos)
        << run.Out;

    const ModelDefinition captured = LoadModelFile(out);
    ASSERT_EQ(captured.Bits.size(), hut.Bits.size());
    // Compares position by position, so the capture must also list its bits in the same order as
    // the catalogue.
    for (std::size_t i = 0; i < hut.Bits.size(); ++i) {
        EXPECT_EQ(captured.Bits[i].Index, hut.Bits[i].Index);
        EXPECT_EQ(captured.Bits[i].VoxelType, hut.Bits[i].VoxelType);
    }
    EXPECT_EQ(Check({out.string()}).Code, 0) << "a capture is a model the catalogue can use";

    // Rebuilt in another world at another place: the same blocks in the same cells.
    auto other = EarthWorld();
    other->Initialize();
    const glm::ivec3 elsewhere{-90, EarthTerrainOf(*other)->TerrainHeight(-90.0, 140.0) + 20, 140};
    RebuildModel(*other, ToVoxelModel(captured, "captured", other->Types()), elsewhere, {0.0f, 255.0f});
    // Both maps use model indexes, so they match although the two huts stand at different places
    // in different worlds.
    EXPECT_EQ(CellsInWorld(*other, captured, elsewhere), built);
    other->Shutdown();

    // The JSON form holds the same model.
    const fs::path json = data.Path() / "hut-captured.json";
    ASSERT_EQ(Capture({data.Path().string(), "Earth", Corner(origin), Corner(far), json.string(), {}}).Code, 0);
    const ModelDefinition fromJson = LoadModelJsonFile(json);
    ASSERT_EQ(fromJson.Bits.size(), captured.Bits.size());
    EXPECT_EQ(fromJson.Bits.back().Index, captured.Bits.back().Index);
    EXPECT_EQ(Check({json.string()}).Code, 0);
}

TEST(CaptureCommand, WrongCommandLinesAndMissingWorldsAreRefused) {
    TempDir data;
    {
        // Saves a real Earth world, so that the cases naming it fail for their own reason and not
        // because it is absent.
        auto world = EarthWorld();
        ASSERT_TRUE(world->OpenStore((data.Path() / "Worlds").string()));
        world->Initialize();
        world->SaveGame();
        world->Shutdown();
    }
    const std::string dir = data.Path().string();
    const std::string out = (data.Path() / "m.txt").string();
    struct Case {
        const char* Name;
        CaptureOptions Options;
        int Code;
        const char* Message;
    };
    // The flat box has equal y values and, with an exclusive far corner, a height of 0. The box
    // 300 wide is over the limit of 255. The open-air box is well formed, so it gets as far as
    // reading the world and gives 1 instead of 2.
    const std::vector<Case> cases = {
        {"an unknown world", {dir, "Mars", "0,0,0", "2,2,2", out, {}}, 2, "no world \"Mars\" in"},
        {"a data folder without worlds", {(data.Path() / "nothing").string(), "Earth", "0,0,0", "2,2,2", out, {}}, 2,
         "worlds there: none"},
        {"a corner that is not x,y,z", {dir, "Earth", "0,0", "2,2,2", out, {}}, 2, "whole numbers x,y,z"},
        {"a corner with words", {dir, "Earth", "0,0,0", "2,two,2", out, {}}, 2, "whole numbers x,y,z"},
        {"a flat box", {dir, "Earth", "0,5,0", "4,5,4", out, {}}, 2, "holds no cells"},
        {"a box too big", {dir, "Earth", "0,0,0", "300,2,2", out, {}}, 2, "at most 255"},
        {"open air", {dir, "Earth", "0,200,0", "3,203,3", out, {}}, 1, "holds no block"},
    };
    for (const Case& c : cases) {
        const CommandResult run = Capture(c.Options);
        EXPECT_EQ(run.Code, c.Code) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_TRUE(run.Out.empty()) << c.Name;
    }
    EXPECT_NE(Capture({dir, "Mars", "0,0,0", "2,2,2", out, {}}).Err.find("Earth"), std::string::npos)
        << "the message names the worlds there are";
    // All the cases share one output path, so a single look after the loop covers them.
    EXPECT_FALSE(fs::exists(out)) << "nothing is written on a refusal";
}

// A volume of one group per value, each naming the given cells.
std::string Volume(std::uint8_t x, std::uint8_t y, std::uint8_t z,
                   const std::vector<std::pair<std::int8_t, std::vector<std::array<std::uint8_t, 3>>>>& groups) {
    // Four header bytes: the three sizes and the number of groups. Each group then has one value
    // byte, a four-byte count and three bytes per cell, so one group of two cells makes 4 + 1 + 4
    // + 6 = 15 bytes.
    std::string bytes{static_cast<char>(x), static_cast<char>(y), static_cast<char>(z), static_cast<char>(groups.size())};
    for (const auto& [value, cells] : groups) {
        bytes += static_cast<char>(value);
        const auto count = static_cast<std::uint32_t>(cells.size());
        // Writes the count lowest byte first: 3 becomes 3, 0, 0, 0 and 258 becomes 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(count >> shift);
        for (const auto& c : cells) bytes.append({static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2])});
    }
    return bytes;
}

TEST(ImportCommand, AVolumeBecomesAModelOfTheWorldsTypesAndADamagedOneIsRefused) {
    TempDir dir;
    Voxel::VoxelTypeRegistry types;
    Engine::BlockTextureAtlas atlas;
    RegisterVoxelTypes(LoadWorldContent(DefaultWorldContentFolder()), types, atlas);
    // A volume stores its value in one signed byte, so a type used here needs an index of at most
    // 127.
    const auto stone = static_cast<std::int8_t>(types.Find("Stone")->Index);
    const auto water = static_cast<std::int8_t>(types.Find("Water")->Index);
    const fs::path good = dir.Path() / "tower.bin";
    // Five cells go in: three of stone, one of water and one of the value -4. The unnamed stream
    // closes at the end of the statement, so the file is complete before the import reads it.
    std::ofstream(good, std::ios::binary) << Volume(2, 3, 2, {{stone, {{0, 0, 0}, {1, 0, 0}, {1, 2, 1}}}, {water, {{0, 1, 1}}}, {-4, {{0, 2, 0}}}});

    const fs::path out = dir.Path() / "tower.txt";
    const CommandResult run = Import({good.string(), out.string()});
    ASSERT_EQ(run.Code, 0) << run.Err;
    // Five cells less the water and the -4 leave three. Cells left out are reported in Err, but
    // the import still succeeds.
    EXPECT_NE(run.Out.find("3 voxels in 2 x 3 x 2"), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("left out 1 cells of value -4"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("left out 1 cells of value " + std::to_string(water)), std::string::npos) << run.Err;
    const ModelDefinition model = LoadModelFile(out);
    ASSERT_EQ(model.Bits.size(), 3u);
    // The last stone cell given is the last bit of the model, at the index for 1,2,1.
    EXPECT_EQ(model.Bits[2].Index, model.CellIndex(1, 2, 1));
    // The model file names stone by this text and not by the registry name "Stone" used for the
    // lookup above.
    EXPECT_EQ(model.Bits[2].VoxelType, "Stone Trans");
    EXPECT_EQ(Check({out.string()}).Code, 0);

    const fs::path damaged = dir.Path() / "damaged.bin";
    std::string cut = Volume(2, 2, 2, {{stone, {{0, 0, 0}, {1, 1, 1}}}});
    // Cuts the 15 bytes to 13. The group still promises two cells, which take 6 bytes, but only 4
    // are left.
    cut.resize(cut.size() - 2);
    std::ofstream(damaged, std::ios::binary) << cut;
    const CommandResult refused = Import({damaged.string(), (dir.Path() / "d.txt").string()});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_NE(refused.Err.find("damaged.bin is not a usable volume file: group 0 names 2 cells"), std::string::npos)
        << refused.Err;
    EXPECT_FALSE(fs::exists(dir.Path() / "d.txt"));

    // An input that cannot be opened gives 2, unlike the damaged file, which could be read and
    // gave 1.
    const CommandResult missing = Import({(dir.Path() / "none.bin").string(), out.string()});
    EXPECT_EQ(missing.Code, 2);
    EXPECT_NE(missing.Err.find("none.bin cannot be opened"), std::string::npos) << missing.Err;

    const fs::path empty = dir.Path() / "empty.bin";
    // A complete header with no groups: the file is well formed, but there is nothing to build
    // from it.
    std::ofstream(empty, std::ios::binary) << Volume(4, 4, 4, {});
    EXPECT_EQ(Import({empty.string(), out.string()}).Code, 1) << "an empty volume makes no building";
}

}  // namespace
}  // namespace Brickvale::ModelTool
