/*
 * Plays the world by touch alone and checks the result in the report. TouchPlayScript turns a
 * starting frame into a JSON list of finger events, which the test writes to a file beside a
 * seeded save. The game then runs headless with touch controls, a fixed seed and a fixed number of
 * frames. The stock of blocks and the current action at the end show whether the taps reached the
 * world and the hit button.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/src/RunGame.h"
#include "engine/platform/DataFolder.h"
#include "game/state/ItemFactory.h"
#include "game/state/SaveSystem.h"
#include "game/state/UserData.h"
#include "tests/support/TempDir.h"

namespace Brickvale::App {
namespace {
using nlohmann::json;

// An input script that plays the world with fingers only, built frame by
// frame: walk with the joystick, turn down with look drags, tap to place,
// press the hit button and tap to hit.
json TouchPlayScript(int start) {
    json events = json::array();
    auto touch = [&](int frame, const char* type, int finger, float x, float y) {
        events.push_back({{"frame", frame}, {"type", type}, {"finger", finger}, {"x", x}, {"y", y}});
    };
    // All steps count from here. Starting at 240, the walk ends at 310, the drags fill 320 to 440,
    // the placing tap comes at 450, the hit button at 470, and the last of the four hits is
    // released at 622.
    int f = start;
    touch(f, "touch_down", 1, 150, 600);
    // Pushes the stick up by 10 pixels a frame, from y 600 to 520, then leaves the finger there
    // until frame 70 of the walk.
    for (int i = 1; i <= 8; ++i) touch(f + i, "touch_move", 1, 150, 600.0f - 10.0f * static_cast<float>(i));
    f += 70;
    touch(f, "touch_up", 1, 150, 520);
    f += 10;
    for (int drag = 0; drag < 5; ++drag) {
        touch(f, "touch_down", 0, 800, 150);
        // Each drag covers 500 pixels, from y 150 to 650. The finger then lifts and starts again
        // at the top, so five drags add up to more travel than the screen height allows in one.
        for (int i = 1; i <= 20; ++i) touch(f + i, "touch_move", 0, 800, 150.0f + 25.0f * static_cast<float>(i));
        touch(f + 21, "touch_up", 0, 800, 650);
        f += 24;
    }
    f += 10;
    touch(f, "touch_down", 0, 900, 200);  // tap beside the body, not into it: place a block
    touch(f + 2, "touch_up", 0, 900, 200);
    f += 20;
    touch(f, "touch_down", 0, 1083, 543);  // the hit button, left of the jump button
    touch(f + 2, "touch_up", 0, 1083, 543);
    f += 30;
    for (int i = 0; i < 4; ++i) {
        touch(f, "touch_down", 0, 800, 450);  // tap: hit
        touch(f + 2, "touch_up", 0, 800, 450);
        f += 40;
    }
    return events;
}

int RunBrickvale(std::vector<std::string> args) {
    args.insert(args.begin(), "brickvale");
    std::vector<const char*> argv;
    // The pointers refer to strings inside args, which must stay unchanged until RunGame returns.
    for (const auto& a : args) argv.push_back(a.c_str());
    return RunGame(static_cast<int>(argv.size()), argv.data());
}

TEST(TouchPlayScript, FingersPlaceABlockAndSwitchToHittingInTheWorld) {
    Testing::TempDir dir;
    UserData returning;
    returning.FirstTimePlayGame = false;
    const auto catalogue = ItemFactory::Load(Engine::ContentFolder() / "catalogues" / "items.json");
    const int items = static_cast<int>(catalogue.ItemDatas.size());
    // One stack of 300 for every item in the catalogue, so the placing tap has a block to use
    // whichever item is selected.
    for (int id = 0; id < items; ++id) returning.ItemDatas.push_back({id, "", 300});
    ASSERT_TRUE(SaveSystem::WriteFile(SaveSystem::FileIn(dir.Path(), "SaveData"), returning, SaveSystem::Key()));
    const auto script = dir.Path() / "touch.json";
    std::ofstream(script) << TouchPlayScript(240).dump(1);
    const auto report = dir.Path() / "report.json";
    // The 900 frames must outlast the script, whose last event falls on frame 622.
    ASSERT_EQ(RunBrickvale({"--headless", "--touch", "--seed", "7", "--view-distance", "4", "--scene", "World",
                            "--frames", "900", "--data-dir", dir.Path().string(), "--script", script.string(),
                            "--report", report.string()}),
              0);
    std::ifstream in(report);
    const json r = json::parse(in);
    const json& player = r["game"]["player"];
    // With 10 items in the catalogue the stock starts at 3000 and must end at 2999. A count of
    // 3000 would mean that the tap placed nothing.
    EXPECT_EQ(player["blocks_in_stock"], items * 300 - 1) << "one block placed by a tap";
    EXPECT_EQ(player["current_action"], "Hit");
}

}  // namespace
}  // namespace Brickvale::App
