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

// Opens the shop (B, or its button), closes the house ad it may show, picks
// the lamp post on its tab, builds it, places it (Enter, or the place button), then taps a grid over the view
// again and again: a tap near the marker fills the marked cell, a tap on an
// outline voxel fills that one. The places are the 1280 x 720 layout's.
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
    if (touch) {
        tap(f, 1216.0f, 150.0f);
    } else {
        key(f, "key_down", "B");
        key(f + 1, "key_up", "B");
    }
    // The shop's opening may show the house ad: its close button comes after the countdown.
    f += 260;
    tap(f, 1150.0f, 123.0f);  // beside the card's top right corner
    f += 20;
    tap(f, 749.0f, 128.0f);  // the fourth tab
    f += 10;
    tap(f, 457.0f, 310.0f);  // its second card, the lamp post
    f += 10;
    tap(f, 1030.0f, 528.0f);  // build
    f += 20;
    if (touch) {
        tap(f, 713.0f, 646.0f);
    } else {
        key(f, "key_down", "Return");
        key(f + 1, "key_up", "Return");
    }
    f += 20;
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        // The middle of the view, clear of the play screen's buttons.
        for (float y = 260.0f; y <= 560.0f; y += 60.0f) {
            for (float x = 280.0f; x <= 1000.0f; x += 80.0f) {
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
    // A short view distance: the test is about building, not about how far one sees.
    std::vector<std::string> args{"--headless", "--seed", "7", "--view-distance", "4", "--scene", "World"};
    for (const std::string& more : {std::string("--frames"), std::to_string(frames), std::string("--data-dir"),
                                    dir.Path().string(), std::string("--script"), script.string(),
                                    std::string("--report"), report.string()})
        args.push_back(more);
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
