/*
 * Plays a daily mission from start to reward through the real command-line entry point. A first,
 * short session in a harness finds where the two buttons to be clicked lie on screen. The test
 * then writes a save and an input script with those positions, runs the game headless on them, and
 * reads the outcome from the report and from the stored mission file. Both sessions start from the
 * same seeded save, so the layout measured in the first applies to the second.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/src/RunGame.h"
#include "game/mission/MissionFactory.h"
#include "game/mission/MissionManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIReport.h"
#include "game/state/MissionData.h"
#include "game/state/SaveSystem.h"
#include "game/state/UserData.h"
#include "game/ui/MissionUIStack.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace Brickvale::App {
namespace {
using nlohmann::json;

// The program name goes in before the pointers are collected, because inserting moves the strings
// and would leave earlier c_str() pointers dangling. The pointers stay valid during the call since
// args outlives it.
int RunBrickvale(std::vector<std::string> args) {
    args.insert(args.begin(), "brickvale");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return RunGame(static_cast<int>(argv.size()), argv.data());
}

// A returning player whose first daily mission is the given one, drawn now.
void Seed(const std::filesystem::path& dir, int daily, int other) {
    UserData player;
    player.NameUser = "Flyer";
    player.FirstTimePlayGame = false;
    player.FirstTimeClickBuildingShop = false;
    // The starting balance that the final gold check adds the reward to.
    player.Gold = 40.0f;
    player.Level = 1;
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
    ASSERT_TRUE(SaveSystem::WriteFile(SaveSystem::FileIn(dir, "SaveData"), player, SaveSystem::Key()));
    MissionData missions;
    missions.PreviousDate = std::chrono::system_clock::now();
    missions.CurrentDailyMissionOne = daily;
    missions.CurrentDailyMissionTwo = other;
    ASSERT_TRUE(SaveSystem::WriteFile(SaveSystem::FileIn(dir, "SaveDataM"), missions, SaveSystem::Key()));
}

// The centre of the named widget the UI report shows; the topmost of several.
std::optional<glm::vec2> Centre(Testing::Harness& game, const std::string& name) {
    // Stays empty when no widget has that name, which callers must check before reading it.
    std::optional<glm::vec2> best;
    const json ui = UIReport::Describe(game.Runtime());
    for (const auto& w : ui["widgets"]) {
        if (w["name"].get<std::string>() != name) continue;
        const auto& r = w["rect"];
        // The rectangle is x, y, width, height, so [100, 20, 60, 40] has its centre at (130, 40).
        const glm::vec2 c{r[0].get<float>() + r[2].get<float>() * 0.5f, r[1].get<float>() + r[3].get<float>() * 0.5f};
        // A smaller y is higher on the screen. Of two widgets at the same height the first
        // reported is kept.
        if (!best || c.y < best->y) best = c;
    }
    return best;
}

TEST(MissionScript, FlyingLongEnoughFinishesTheFlyingMissionAndItsClaimPaysOnce) {
    // The save stores daily missions as indices into this catalogue, so the test looks the indices
    // up by mission type and does not depend on the order of the catalogue file.
    const auto catalogue = Mission::MissionFactory::Load(Mission::MissionFactory::DefaultFile());
    int flying = -1;
    int other = -1;
    for (int i = 0; i < static_cast<int>(catalogue.DailyMission.size()); ++i) {
        const auto* m = catalogue.DailyMission[static_cast<std::size_t>(i)].get();
        if (flying < 0 && dynamic_cast<const Mission::FlyingMission*>(m)) flying = i;
        if (other < 0 && dynamic_cast<const Mission::FinishBuildingMission*>(m)) other = i;
    }
    // Stops here if the catalogue has no flying mission, before -1 is used as an index.
    ASSERT_GE(flying, 0);
    const Mission::Mission& mission = *catalogue.DailyMission[static_cast<std::size_t>(flying)];
    ASSERT_LE(mission.TargetOfMission, 40) << "the script flies for 40 s";

    // Where the missions button and the first row's button are on this screen.
    glm::vec2 missionsButton{};
    glm::vec2 rowButton{};
    {
        // The measuring session has its own folder and scope, so it is torn down before the real
        // run and nothing it saves reaches that run.
        Testing::TempDir probe;
        Seed(probe.Path(), flying, other);
        Testing::HarnessOptions options;
        options.DataDir = probe.Path();
        Testing::Harness game("World", options);
        auto* missions = game.Scene().FindObjectOfType<Mission::MissionManager>(true);
        // The button is measured only after the manager has chosen its missions.
        ASSERT_TRUE(game.RunUntil([&] { return missions->Chosen(); }));
        game.Frames(2);
        const auto button = Centre(game, "ButtonMissions");
        ASSERT_TRUE(button) << UIReport::Describe(game.Runtime()).dump();
        missionsButton = *button;
        auto* ui = game.Scene().FindObjectOfType<UIManager>(true);
        // Opens the mission panel directly, because only the position of its row button matters
        // here; the scripted run opens it with a click.
        ui->PushUIToStack(game.Scene().FindObjectOfType<Mission::MissionUIStack>(true)->ID());
        game.Seconds(0.5f);
        const auto goTo = Centre(game, "GoTo");
        ASSERT_TRUE(goTo);
        rowButton = *goTo;  // the claim button takes its place once the mission is reached
    }

    Testing::TempDir dir;
    Seed(dir.Path(), flying, other);
    json events = json::array();
    auto key = [&](int frame, const char* type, const char* name) {
        events.push_back({{"frame", frame}, {"type", type}, {"key", name}});
    };
    // A click is a press and a release on consecutive frames, both at the same point.
    auto click = [&](int frame, glm::vec2 at) {
        events.push_back({{"frame", frame}, {"type", "mouse_down"}, {"button", "left"}, {"x", at.x}, {"y", at.y}});
        events.push_back({{"frame", frame + 1}, {"type", "mouse_up"}, {"button", "left"}, {"x", at.x}, {"y", at.y}});
    };
    // The frame f is a running clock for the script. With a target of 30 the flight lasts from 205
    // to 2185, the panel opens at 2215, the claim is pressed at 2255 and again at 2275, and the
    // run ends after 2335 frames.
    int f = 200;
    key(f, "key_down", "F");
    key(f + 1, "key_up", "F");
    f += 5;
    key(f, "key_down", "W");
    key(f, "key_down", "Space");
    // Counts 60 frames to the second and holds the keys three seconds beyond the target, which
    // leaves room for take-off.
    f += 60 * (mission.TargetOfMission + 3);
    key(f, "key_up", "W");
    key(f, "key_up", "Space");
    f += 30;
    click(f, missionsButton);
    f += 40;
    click(f, rowButton);
    f += 20;
    click(f, rowButton);  // a second press on the done row
    const auto script = dir.Path() / "fly.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game opens it.
    std::ofstream(script) << events.dump(1);
    const auto report = dir.Path() / "report.json";
    // A short view distance: the flight streams far less, and the mission does not care how far one sees.
    ASSERT_EQ(RunBrickvale({"--headless", "--seed", "7", "--view-distance", "4", "--scene", "World", "--frames",
                            std::to_string(f + 60), "--data-dir", dir.Path().string(), "--script", script.string(),
                            "--report", report.string()}),
              0);
    std::ifstream in(report);
    const json r = json::parse(in);
    const json& missions = r["game"]["missions"];
    const json& one = missions["daily_one"];
    EXPECT_EQ(one["id"], mission.ID) << missions.dump();
    EXPECT_GE(one["achieved"].get<float>(), static_cast<float>(mission.TargetOfMission));
    EXPECT_TRUE(one["claimed"].get<bool>());
    EXPECT_TRUE(missions["record"]["MissionDailyOneHasDone"].get<bool>());
    // The other mission must stay open, which shows that the claim reached only its own row.
    EXPECT_FALSE(missions["record"]["MissionDailyTwoHasDone"].get<bool>());
    const json& player = r["game"]["player"];
    // Exact equality catches a double payment: the second press on the row would otherwise add the
    // reward twice.
    EXPECT_EQ(player["gold"].get<float>(), 40.0f + static_cast<float>(mission.GoldReward)) << player.dump();

    // Reads the save back from disk, as the report only shows the state in memory at the end of
    // the run.
    const auto stored = SaveSystem::ReadFile(SaveSystem::FileIn(dir.Path(), "SaveDataM"), SaveSystem::Key());
    ASSERT_EQ(stored.Status, SaveSystem::ReadStatus::Ok);
    EXPECT_TRUE(stored.Json.get<MissionData>().MissionDailyOneHasDone);
}

}  // namespace
}  // namespace Brickvale::App
