/*
 * Runs the whole game headless through RunGame, with arguments as a shell would pass them, and
 * judges it from outside by exit code, standard error and the JSON report. The tests use temporary
 * folders for their data, so no run sees the save of another. Failures are told apart by code: 2
 * for a script that cannot be parsed, 1 for a data folder that cannot be used.
 */
#include "app/src/RunGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace Brickvale::App {
namespace {
using Testing::TempDir;

int RunBrickvale(std::vector<std::string> args) {
    args.insert(args.begin(), "brickvale");
    // Holds pointers into the strings of args, so args must not change from here until RunGame
    // returns.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return RunGame(static_cast<int>(argv.size()), argv.data());
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

TEST(RunGame, HeadlessRunWritesTheReport) {
    TempDir dir;
    const auto report = dir.Path() / "r.json";
    ASSERT_EQ(RunBrickvale({"--headless", "--frames", "120", "--data-dir", dir.Path().string(), "--report", report.string()}),
              0);
    const auto r = ReadJson(report);
    EXPECT_EQ(r["frames"], 120);
    // No scene was asked for, so this pins down the default one.
    EXPECT_EQ(r["scene"], "Menu");
    for (const char* key : {"median", "p99", "max"}) EXPECT_TRUE(r["frame_ms"][key].is_number()) << key;
    EXPECT_GT(r["peak_rss_mb"].get<double>(), 0.0);
    EXPECT_TRUE(r["game"].is_object());
}

TEST(RunGame, EveryRegisteredSceneStartsHeadless) {
    for (const char* scene : {"GameScene", "Loading", "World", "TutorialScene", "Menu", "WorldPc", "WorldPcTest"}) {
        // A new folder for each scene keeps a save written by one from changing how the next
        // starts.
        TempDir dir;
        const auto report = dir.Path() / "r.json";
        ASSERT_EQ(RunBrickvale({"--headless", "--frames", "3", "--scene", scene, "--data-dir", dir.Path().string(), "--report",
                       report.string()}),
                  0)
            << scene;
        EXPECT_EQ(ReadJson(report)["frames"], 3) << scene;
    }
}

TEST(RunGame, MalformedScriptIsRejectedBeforeTheFirstFrame) {
    TempDir dir;
    const auto script = dir.Path() / "bad.json";
    std::ofstream(script) << R"([{"frame": 1, "type": "key_down", "key": "Nope"}])";
    const auto report = dir.Path() / "r.json";
    ::testing::internal::CaptureStderr();
    const int code = RunBrickvale({"--headless", "--frames", "5", "--data-dir", dir.Path().string(), "--script",
                          script.string(), "--report", report.string()});
    // Capturing must end before the checks below, so that their own output is not swallowed.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("script event 0: unknown key 'Nope'"), std::string::npos) << err;
    // No report exists because the script is parsed before any frame runs.
    EXPECT_FALSE(std::filesystem::exists(report));
}

TEST(RunGame, UnusableDataFolderIsAClearError) {
    TempDir dir;
    const auto file = dir.Path() / "a-file";
    std::ofstream(file) << "x";
    ::testing::internal::CaptureStderr();
    // The parent of this path is a regular file, so the folder cannot be created whatever the
    // user's permissions are.
    const int code = RunBrickvale({"--headless", "--frames", "1", "--data-dir", (file / "sub").string()});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("Cannot use the data folder"), std::string::npos) << err;
}

}  // namespace
}  // namespace Brickvale::App
