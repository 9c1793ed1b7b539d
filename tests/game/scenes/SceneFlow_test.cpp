/*
 * Runs whole games through the harness and checks which scenes follow each other, what the player
 * record holds afterwards and what the data manager starts in its first seconds. A request to
 * Loader first brings up the Loading scene, whose LoaderCallback starts the real target on its
 * first update, so the tests count frames to catch the states in between. Scenes hand the player
 * on through the record in the data folder, so the order of saving, loading and closing a game
 * matters. The last tests skip the real scenes and build a small one with three screens, seeded
 * with a chosen record.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "engine/ui/BasicWidgets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/UIManager.h"
#include "game/services/AdManager.h"
#include "game/state/Loader.h"
#include "game/ui/DataManagerPopups.h"
#include "game/tutorial/TutorialSystem.h"
#include "tests/game/state/StateScene.h"
#include "tests/game/state/StateTestSupport.h"

namespace Brickvale {
namespace {
using Testing::Harness;
using Testing::HarnessOptions;
using Testing::TempDir;

// The scene names seen, one per frame, with repeats folded.
std::vector<std::string> Journey(Harness& game, int frames) {
    // Starts with the scene already up, so an expected list begins with the scene the request was
    // made from. Two scenes of the same name in a row count as one, and a target replaced before a
    // frame ends on it does not appear.
    std::vector<std::string> seen{game.Scene().Name()};
    for (int i = 0; i < frames; ++i) {
        game.Frames(1);
        if (seen.back() != game.Scene().Name()) seen.push_back(game.Scene().Name());
    }
    return seen;
}

// Where a player sees the named widget, in window pixels.
glm::vec2 WindowCentreOf(Harness& game, const char* name) {
    Engine::GameObject* object = game.Scene().Find(name);
    // Throws with the name, so a missing widget ends the test with a readable message instead of a
    // null dereference.
    if (!object) throw std::runtime_error(std::string("no widget ") + name);
    auto* rect = object->GetComponent<Engine::RectTransform>();
    auto* canvas = object->GetComponentInParent<Engine::Canvas>();
    return rect->WindowBounds(*canvas).Center();
}

// Sets the data folder alone. Two games given the same folder share a record, while a fresh folder
// means a new player.
HarnessOptions In(const std::filesystem::path& dir) {
    HarnessOptions options;
    options.DataDir = dir;
    return options;
}

TEST(SceneFlow, FirstPlayGoesFromTheMenuThroughTheTutorialBackToTheWorld) {
    TempDir dir;
    Harness game("Menu", In(dir.Path()));
    EXPECT_EQ(Loader::GetLoadingProgress(), 1.0f);
    game.Frames(5);
    game.Scene().Find("PlayGameButton")->GetComponent<Engine::Button>()->Press();
    // World shows up only in passing: it finds a new player and sends them on to the tutorial by
    // way of a second Loading.
    EXPECT_EQ(Journey(game, 120), (std::vector<std::string>{"Menu", "Loading", "World", "Loading", "TutorialScene"}));

    // The player skips the tutorial with a click where its skip button shows.
    game.Frames(2);
    const glm::vec2 skip = WindowCentreOf(game, "_skipTutorial");
    game.Click(skip.x, skip.y);
    EXPECT_EQ(game.Scene().Name(), "Loading");
    ASSERT_TRUE(game.RunUntil([&] { return game.Scene().Name() == "World"; }, 20));
    EXPECT_FALSE(DataManager::Instance()->IsNewPlayer());
    ASSERT_TRUE(Testing::WaitForTracker(game));
    const auto skipped = Testing::SentEvents(game, "tutorial");
    ASSERT_EQ(skipped.size(), 1u);
    // The comparison is of whole vectors, so the order of the parameters counts as well as their
    // values.
    EXPECT_EQ(skipped[0].Params, (std::vector<Sdk::EventParameter>{{"action_name", "_skip"},
                                                                   {"tutorial_name", "_first_tut"},
                                                                   {"step_order", "0"},
                                                                   {"step_name", "_complete_tutorial"}}));
    EXPECT_EQ(Loader::GetLoadingProgress(), 1.0f);

    // Home from the world: everything saved first.
    DataManager::Instance()->AddBlock(0, 11);
    ASSERT_TRUE(DataManager::Instance()->SaveAll());
    Loader::Load(Loader::Scene::Menu);
    EXPECT_EQ(Journey(game, 20), (std::vector<std::string>{"World", "Loading", "Menu"}));
    // A new player starts with 300 of each block checked here, and the 11 added above make 311.
    EXPECT_EQ(Testing::StoredPlayer(dir.Path()).ItemDatas[0].Amount, 311);
}

TEST(SceneFlow, TheTutorialWorksOnTheRecordTheWorldSaved) {
    TempDir dir;
    {
        Harness game("World", In(dir.Path()));
        ASSERT_TRUE(DataManager::Instance()->IsNewPlayer());
        ASSERT_TRUE(game.RunUntil([&] { return game.Scene().Name() == "TutorialScene"; }, 30));
        game.Frames(1);
        DataManager* data = DataManager::Instance();
        // The instance must be the tutorial scene's own. It is no longer new because the world had
        // already saved the record that this one reads.
        ASSERT_EQ(&data->GetScene(), &game.Scene());
        EXPECT_FALSE(data->IsNewPlayer());
        ASSERT_EQ(data->UserData.ListItemDatas.size(), data->Items().ItemDatas.size());
        EXPECT_EQ(data->UserData.ListItemDatas[0].Amount, 300);
        // A block placed and the tutorial's pay: the gold is saved at once.
        EXPECT_TRUE(data->TakeBlock(0));
        data->AddCoin(100, TypeCoin::Gold);
        EXPECT_EQ(game.Scene().Find("GoldText")->GetComponent<Engine::Text>()->GetText(), "100");

        // The world's start-up work stays off: the balances open no coin shop mid-script.
        game.Scene().Find("GoldButton")->GetComponent<Engine::Button>()->Press();
        game.Seconds(3.0f);
        auto* ui = game.Scene().FindObjectOfType<UIManager>(true);
        for (UIStack* screen : ui->Stack()) EXPECT_NE(screen->GetGameObject().Name(), "CoinShop");

        // The tutorial's end: its exit loads the world, which keeps the player.
        game.Scene().FindObjectOfType<TutorialSystem>()->ExitTutorial();
        // The list ending at World is the point: a player still taken for new would be sent on to
        // Loading and TutorialScene within these frames.
        EXPECT_EQ(Journey(game, 20), (std::vector<std::string>{"TutorialScene", "Loading", "World"}));
        EXPECT_FALSE(DataManager::Instance()->IsNewPlayer());
        EXPECT_EQ(DataManager::Instance()->GetCoin(TypeCoin::Gold), 100.0f);
    }
    // Read after the block above has closed the game, so this is what reached the disk and not
    // what was in memory.
    EXPECT_EQ(Testing::StoredPlayer(dir.Path()).Gold, 100.0f);
}

TEST(SceneFlow, ATutorialWithoutARecordStartsAPlayerAndStays) {
    TempDir dir;
    Harness game("TutorialScene", In(dir.Path()));
    ASSERT_NE(DataManager::Instance(), nullptr);
    EXPECT_TRUE(DataManager::Instance()->IsNewPlayer());
    EXPECT_EQ(Journey(game, 30), (std::vector<std::string>{"TutorialScene"}));
    // The game is still running here, so the default record was written at the start and not on
    // closing.
    EXPECT_EQ(Testing::StoredPlayer(dir.Path()).NameUser, "Name");
}

// What the loading scene's frame saw at its end: whether its callback had
// run, and the loader's progress. Kept outside, since it goes with the scene.
struct LoadingFrameSeen {
    // Stays false unless the probe's LateUpdate ran and found a callback past its first update, so
    // it also proves that the other value was really taken.
    bool CallbackRan = false;
    float Progress = -1.0f;
};
class LoadingFrameProbe : public Engine::Component {
public:
    // Not owned. It must outlive the probe, which goes when the loading scene is replaced.
    LoadingFrameSeen* Seen = nullptr;
    // Asked for at the end of the loading scene's frame, once its callback ran.
    std::optional<Loader::Scene> LoadThen;
    // LateUpdate comes after the updates of the same frame and before the scene is swapped, the
    // one moment when the load has started and the loading scene still exists.
    void LateUpdate() override {
        const auto* callback = GetScene().FindObjectOfType<LoaderCallback>();
        if (Seen) *Seen = {callback && !callback->IsFirstUpdate(), Loader::GetLoadingProgress()};
        // The request is cleared before it is passed on, so a further LateUpdate does not ask
        // again.
        if (LoadThen) Loader::Load(*std::exchange(LoadThen, std::nullopt));
    }
};

TEST(SceneFlow, TheLoadingSceneShowsProgressWhileTheTargetLoads) {
    Harness game("Menu");
    Loader::Load(Loader::Scene::TutorialScene);
    game.Frames(1);
    ASSERT_EQ(game.Scene().Name(), "Loading");
    auto* callback = game.Scene().FindObjectOfType<LoaderCallback>();
    ASSERT_NE(callback, nullptr);
    // The frame that brought the loading scene up did not run its callback, which leaves time to
    // add the probe.
    EXPECT_TRUE(callback->IsFirstUpdate());
    LoadingFrameSeen seen;
    game.Scene().CreateObject("Probe").AddComponent<LoadingFrameProbe>().Seen = &seen;
    // One frame of the loading scene: its callback starts the load, which
    // replaces it at the end of that frame.
    game.Frames(1);
    EXPECT_TRUE(seen.CallbackRan);
    EXPECT_LT(seen.Progress, 1.0f);
    EXPECT_EQ(game.Scene().Name(), "TutorialScene");
    EXPECT_EQ(Loader::GetLoadingProgress(), 1.0f);
}

TEST(SceneFlow, ASecondLoadBeforeTheLoadingSceneRunsReplacesTheTarget) {
    Harness game("Menu");
    Loader::Load(Loader::Scene::World);
    Loader::Load(Loader::Scene::TutorialScene);
    // World is missing from the list: the second request took its place before any target was
    // started.
    EXPECT_EQ(Journey(game, 20), (std::vector<std::string>{"Menu", "Loading", "TutorialScene"}));

    Loader::Load(Loader::Scene::Menu);
    Loader::Load(Loader::Scene::WorldPc);
    Loader::Load(Loader::Scene::Menu);
    EXPECT_EQ(Journey(game, 20), (std::vector<std::string>{"TutorialScene", "Loading", "Menu"}));

    // The loading scene is up but has not run yet: it takes the newest target.
    Loader::Load(Loader::Scene::TutorialScene);
    game.Frames(1);
    ASSERT_EQ(game.Scene().Name(), "Loading");
    Loader::Load(Loader::Scene::WorldPc);
    // The list has no second stretch to show: the waiting loading scene goes straight to WorldPc,
    // and Menu is dropped.
    EXPECT_EQ(Journey(game, 20), (std::vector<std::string>{"Loading", "WorldPc"}));

    // Once it runs, a new request goes through a fresh loading scene.
    Loader::Load(Loader::Scene::Menu);
    game.Frames(1);
    ASSERT_EQ(game.Scene().Name(), "Loading");
    game.Scene().CreateObject("Probe").AddComponent<LoadingFrameProbe>().LoadThen = Loader::Scene::GameScene;
    // The probe asks after the callback has started Menu, so another loading scene is needed. Both
    // are called Loading and fold into one entry, and Menu never shows.
    EXPECT_EQ(Journey(game, 20), (std::vector<std::string>{"Loading", "GameScene"}));
}

// A screen stack (home, rating, guide) whose panels the data manager shows.
DataManagerScreens* AddRatingAndGuide(Engine::Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    auto& ui = canvas.AddComponent<UIManager>();
    const char* names[] = {"Home", "RatingPanel", "Guild"};
    for (const char* name : names) {
        auto& object = scene.CreateObject(name, &canvas);
        object.SetActive(false);
        // The position in this list follows the names above, and the popups below pick their
        // panels by it: 1 is the rating panel, 2 the guide.
        ui._prefabUIStack.push_back(&object.AddComponent<UIStack>());
    }
    auto& popups = canvas.AddComponent<DataManagerPopups>();
    popups.UIManager = &ui;
    popups.RatingPanel = ui._prefabUIStack[1];
    popups.GuidePanel = ui._prefabUIStack[2];
    return &popups;
}

class WorldStart : public ::testing::Test {
protected:
    // May be called several times in one test. The old game has to go before the record is seeded,
    // since closing a game can save its player over the new one, and the record has to be there
    // before the new game reads it. The data and ui pointers belong to the loaded scene, so they
    // are fetched again each time.
    void Start(int level, bool rated, bool firstTime, bool dontInit) {
        UserData record;
        record.Level = level;
        record.HasRatingGame = rated;
        record.FirstTimePlayGame = firstTime;
        _game.reset();
        Testing::SeedPlayerRecord(_dir.Path(), record);
        _game = std::make_unique<Harness>("Menu", In(_dir.Path()));
        Testing::StateSceneSetup setup;
        setup.DontInit = dontInit;
        setup.Screens = AddRatingAndGuide;
        Testing::LoadStateScene(*_game, setup);
        data = DataManager::Instance();
        ui = _game->Scene().FindObjectOfType<UIManager>(true);
    }
    std::vector<std::string> StackNames() const {
        std::vector<std::string> names;
        for (UIStack* s : ui->Stack()) names.push_back(s->GetGameObject().Name());
        return names;
    }

    // Declared before the game so that it is destroyed after it: the folder still exists while the
    // game closes.
    TempDir _dir;
    std::unique_ptr<Harness> _game;
    DataManager* data = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(WorldStart, SettingsRoutineRunsThriceAndTheGuideShowsOnce) {
    Start(1, false, true, false);
    _game->Frames(1);  // its first frame
    EXPECT_EQ(data->SettingsRoutineRuns(), 3);
    ASSERT_TRUE(AdManager::HasInstance());
    EXPECT_TRUE(AdManager::Instance()->ShowAds);  // on as soon as the record is read
    // Turned off by hand, so finding it on again below shows that the start-up work set it a
    // second time.
    AdManager::Instance()->ShowAds = false;
    _game->Seconds(3.0f);
    EXPECT_TRUE(data->ShowAds());
    EXPECT_TRUE(AdManager::Instance()->ShowAds);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Home", "Guild"}));
    // About nine seconds in, well past the moment of the rating prompt, and the guide has not been
    // opened twice.
    _game->Seconds(6.0f);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Home", "Guild"}));  // level 1: no rating prompt
}

TEST_F(WorldStart, RatingPromptComesFiveSecondsInAboveLevelOneUnlessRated) {
    const struct {
        int level;
        bool rated;
        bool shown;
    } cases[] = {{2, false, true}, {1, false, false}, {5, true, false}};
    for (const auto& c : cases) {
        // Not a first play, so the guide stays away and the stack shows only the prompt's effect.
        Start(c.level, c.rated, false, false);
        _game->Seconds(4.5f);
        EXPECT_EQ(StackNames(), (std::vector<std::string>{"Home"})) << c.level;
        // The checks at 4.5 and 5.5 seconds enclose the five-second mark.
        _game->Seconds(1.0f);
        const std::vector<std::string> expected =
            c.shown ? std::vector<std::string>{"Home", "RatingPanel"} : std::vector<std::string>{"Home"};
        EXPECT_EQ(StackNames(), expected) << "level " << c.level << " rated " << c.rated;
    }
}

TEST_F(WorldStart, DontInitLoadsTheRecordsButSkipsTheStartUpWork) {
    // Level 4, unrated and a first play: without DontInit both the guide and the rating prompt
    // would be due within the eight seconds below.
    Start(4, false, true, true);
    EXPECT_EQ(data->GetLevelPlayer(), 4);
    EXPECT_EQ(data->UserData.ListItemDatas.size(), data->Items().ItemDatas.size());
    _game->Seconds(8.0f);
    EXPECT_TRUE(data->ShowAds());
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Home"}));
}

}  // namespace
}  // namespace Brickvale
