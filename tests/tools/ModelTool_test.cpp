/*
 * Runs the model tool's generate and check commands in-process, with string streams standing in
 * for the two output channels, and judges them by exit code and text. Generate either writes the
 * model files or compares them with what is on disk, so a write has to come before a comparison in
 * a fresh folder. Check takes a list of model files or the whole catalogue. In these cases 0 means
 * success, 1 a bad or differing model, and 2 a wrong combination of arguments.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/DataFolder.h"
#include "game/state/BuildingFactory.h"
#include "tests/support/TempDir.h"
#include "tools/model/Commands.h"

namespace Brickvale::ModelTool {
namespace {
namespace fs = std::filesystem;

struct CommandResult {
    int Code = 0;
    std::string Out, Err;
};

CommandResult Check(const CheckOptions& options) {
    std::ostringstream out, err;
    const int code = RunCheck(options, out, err);
    return {code, out.str(), err.str()};
}

TEST(ModelTool, TheCommittedModelsAreWhatTheGeneratorWrites) {
    std::ostringstream out, err;
    EXPECT_EQ(RunGenerate({"", true}, out, err), 0) << err.str();
    EXPECT_TRUE(out.str().empty());

    // A hand edit of a generated file is caught and named.
    Testing::TempDir dir;
    ASSERT_EQ(RunGenerate({dir.Path().string(), false}, out, err), 0) << err.str();
    // The temporary stream closes at the end of this statement, so the added line is on disk
    // before the comparison below reads the file.
    std::ofstream(dir.Path() / "castle.txt", std::ios::app) << "# moved a tower\n";
    std::ostringstream out2, err2;
    EXPECT_EQ(RunGenerate({dir.Path().string(), true}, out2, err2), 1);
    EXPECT_NE(err2.str().find("castle.txt: differs"), std::string::npos) << err2.str();
    EXPECT_EQ(err2.str().find("hut.txt"), std::string::npos) << err2.str();
}

TEST(ModelTool, CheckAllPassesEveryCatalogueModel) {
    const CommandResult run = Check({{}, true});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_TRUE(run.Err.empty()) << run.Err;
    const auto buildings = BuildingFactory::Load(BuildingFactory::DefaultFile());
    for (const BuildingData& b : buildings.BuildingDatas) {
        // The expected count comes from the loaded catalogue, so a new or resized building needs
        // no change here.
        EXPECT_NE(run.Out.find(b.ModelFile + ": ok, " + std::to_string(b.ModelDefinition.Bits.size()) + " voxels"),
                  std::string::npos)
            << b.ModelFile;
    }
}

TEST(ModelTool, ABadModelFileFailsWithItsNameAndCell) {
    Testing::TempDir dir;
    const fs::path good = dir.Path() / "good.txt";
    const fs::path unknown = dir.Path() / "unknown.txt";
    const fs::path single = dir.Path() / "single.txt";
    const fs::path broken = dir.Path() / "broken.txt";
    std::ofstream(good) << "size 2 1 1\nblock S Stone\nlayer 0\nSS\n";
    // The M sits in layer 1 at x 1: one full layer of two cells comes before it, so its index is 2
    // + 1 = 3.
    std::ofstream(unknown) << "size 2 2 1\nblock S Stone\nblock M Marble\nlayer 0\nSS\nlayer 1\n.M\n";
    std::ofstream(single) << "size 2 1 1\nblock S Stone\nlayer 0\nS.\n";
    // Row "S" is one cell short of the declared width of 2 and stands on the fourth line, hence
    // "broken.txt:4" below.
    std::ofstream(broken) << "size 2 1 1\nblock S Stone\nlayer 0\nS\n";

    // All four go into one call: a bad file must not keep the others from being reported.
    const CommandResult run = Check({{good.string(), unknown.string(), single.string(), broken.string()}, false});
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Out.find("good.txt: ok, 2 voxels in 2 x 1 x 1"), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("unknown.txt: cell 3 (x 1, y 1, z 0): the voxel type \"Marble Trans\" does not exist"),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find("single.txt: has 1 voxels; a building needs at least two"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("broken.txt:4: row 0 of layer 0"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out.find("unknown.txt"), std::string::npos) << "problems go to stderr only";

    EXPECT_EQ(Check({{good.string()}, false}).Code, 0);
    EXPECT_EQ(Check({{}, false}).Code, 2) << "neither files nor --all";
    EXPECT_EQ(Check({{good.string()}, true}).Code, 2) << "both";
}

}  // namespace
}  // namespace Brickvale::ModelTool
