#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/src/RunGame.h"
#include "engine/platform/DataFolder.h"
#include "game/state/BuildingFactory.h"
#include "game/state/ItemFactory.h"
#include "game/state/SaveSystem.h"
#include "game/state/UserData.h"
#include "tests/support/TempDir.h"

namespace Brickvale::App {
namespace {
using nlohmann::json;

constexpr int Width = 1280;
constexpr int Height = 720;

// Enters the preview with the chosen building (O), places it (Enter), then
// taps a grid over the view again and again: a tap near the marker fills
// the marked cell, a tap on an outline voxel fills that one.
json BuildScript(int start, bool touch, int sweeps) {
    json events = json::array();
    auto key = [&](int frame, const char* type, const char* name) {
        events.push_back({{"frame", frame}, {"type", type}, {"key", name}});
    };
    auto tap = [&](int frame, float x, float y) {
        if (touch) {
            events.push_back({{"frame", frame}, {"type", "touch_down"}, {"finger", 0}, {"x", x}, {"y", y}});
            events.push_back({{"frame", frame + 1}, {"type", "touch_up"}, {"finger", 0}, {"x", x}, {"y", y}});
        } else {
            events.push_back({{"frame", frame}, {"type", "mouse_down"}, {"button", "left"}, {"x", x}, {"y", y}});
            events.push_back({{"frame", frame + 1}, {"type", "mouse_up"}, {"button", "left"}, {"x", x}, {"y", y}});
        }
    };
    int f = start;
    key(f, "key_down", "O");
    key(f + 1, "key_up", "O");
    f += 10;
    tap(f, Width / 2.0f, Height / 2.0f);  // the outline moves to the middle of the view
    f += 10;
    key(f, "key_down", "Return");
    key(f + 1, "key_up", "Return");
    f += 20;
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        for (float y = 120.0f; y <= 540.0f; y += 120.0f) {
            for (float x = 100.0f; x <= 1180.0f; x += 120.0f) {
                tap(f, x, y);
                f += 3;
            }
        }
    }
    return events;
}

int RunBrickvale(std::vector<std::string> args) {
    args.insert(args.begin(), "brickvale");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return RunGame(static_cast<int>(argv.size()), argv.data());
}

class ConstructionScript : public ::testing::TestWithParam<bool> {};

TEST_P(ConstructionScript, ABuildingPlacedThroughThePreviewIsFilledByTaps) {
    const bool touch = GetParam();
    Testing::TempDir dir;
    UserData returning;
    returning.FirstTimePlayGame = false;
    returning.Level = 1;
    const auto items = ItemFactory::Load(Engine::ContentFolder() / "catalogues" / "items.json");
    for (int id = 0; id < static_cast<int>(items.ItemDatas.size()); ++id) returning.ItemDatas.push_back({id, "", 300});
    ASSERT_TRUE(SaveSystem::WriteFile(SaveSystem::FileIn(dir.Path(), "SaveData"), returning, SaveSystem::Key()));
    const auto script = dir.Path() / "build.json";
    const int sweeps = 20;
    const json events = BuildScript(240, touch, sweeps);
    std::ofstream(script) << events.dump(1);
    const int frames = events.back()["frame"].get<int>() + 120;
    const auto report = dir.Path() / "report.json";
    std::vector<std::string> args{"--headless", "--seed", "7", "--scene", "World", "--frames", std::to_string(frames),
                                  "--data-dir", dir.Path().string(), "--script", script.string(), "--report", report.string()};
    if (touch) args.insert(args.begin() + 1, "--touch");
    ASSERT_EQ(RunBrickvale(args), 0);
    std::ifstream in(report);
    const json r = json::parse(in);
    const json& player = r["game"]["player"];
    ASSERT_EQ(player["buildings_placed"], 1) << r["scene"] << r["frames"] << player.dump();
    const json& building = r["game"]["construction"]["buildings"][0];
    EXPECT_GE(building["bits_filled"].get<int>(), 3) << "taps filled outline bits: " << building.dump();
    EXPECT_EQ(building["bits_filled"].get<int>() + building["bits_waiting"].get<int>(), building["bits_shown"].get<int>());
    const auto catalogue = BuildingFactory::Load(BuildingFactory::DefaultFile());
    const BuildingData& data = catalogue.BuildingDatas.at(building["id"].get<std::size_t>());
    // A free copy costs nothing; the rewards come with the last bit only.
    const float reward = building["complete"].get<bool>() ? static_cast<float>(data.GoldReward) : 0.0f;
    EXPECT_EQ(player["gold"].get<float>(), returning.Gold + reward);
}

INSTANTIATE_TEST_SUITE_P(KeyboardAndTouch, ConstructionScript, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Touch" : "Keyboard"; });

}  // namespace
}  // namespace Brickvale::App
