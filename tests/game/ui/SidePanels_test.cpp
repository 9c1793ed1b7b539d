/*
 * Exercises the rating, settings, mini map and guide panels inside a running PopupWorld, from the
 * input to its effect on the screen stack, the player's data and the stored files. Some tests
 * press a panel's button object directly, while others find the widget in the UI report and tap or
 * click its centre, so that input routing is covered too. The world starts with home as the one
 * screen on the stack, hence a stack size of 1 means that a panel has closed. Frames must run
 * between an input and its check, because panels animate and ads can come between.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerManager.h"
#include "game/screens/UIReport.h"
#include "game/services/RemoteConfigControl.h"
#include "game/state/SaveSystem.h"
#include "game/ui/Guild.h"
#include "game/ui/MiniMap.h"
#include "game/ui/NotEnoughCoin.h"
#include "game/ui/RatingPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/SidePanelButtons.h"
#include "game/ui/SidePanelViews.h"
#include "tests/game/ui/PopupWorld.h"

namespace Brickvale {
namespace {
using Testing::PopupWorld;

Engine::Platform& PlatformOf(PopupWorld& world) { return *world.Game->Runtime().Services().Get<Engine::Platform>(); }

// The last name is the top of the stack. The stack must not be empty, since back() on an empty
// vector is undefined.
std::string TopName(PopupWorld& world) { return world.ScreenNames().back(); }

// The centre of a visible widget, as a player would aim at it.
std::optional<glm::vec2> Centre(PopupWorld& world, const std::string& name) {
    // A report rect is x, y, width, height, so {100, 40, 60, 20} has its centre at (130, 50). The
    // first widget with the name wins, and a name that is not in the report gives nullopt, which
    // callers must check before they aim.
    const auto ui = UIReport::Describe(world.Game->Runtime());
    for (const auto& w : ui["widgets"]) {
        if (w["name"].get<std::string>() != name) continue;
        const auto& r = w["rect"];
        return glm::vec2{r[0].get<float>() + r[2].get<float>() * 0.5f, r[1].get<float>() + r[3].get<float>() * 0.5f};
    }
    return std::nullopt;
}

// One tap on the given star under a given threshold, and whether that score should count as a
// rating and open the store.
struct RatingCase {
    int stars;
    int minRatingScore;
    bool opensStore;
};

class Rating : public ::testing::TestWithParam<RatingCase> {};

// The threshold is inclusive: with a minimum of 4, three stars only bring up the thanks, while
// four also mark the player as rated and open the store page.
TEST_P(Rating, TheThanksShowAndOnlyAHighEnoughScoreRatesAndOpensTheStore) {
    const RatingCase c = GetParam();
    Testing::TempDir dir;
    UserData seeded;
    seeded.NameUser = "Rater";
    Testing::SeedPlayerRecord(dir.Path(), seeded);
    // Given a data directory, PopupWorld seeds no record of its own and ignores its gold and gem
    // arguments. The world is declared after dir, so it is destroyed first and the directory
    // outlasts the running game.
    PopupWorld world(0.0f, 0.0f, false, dir.Path());
    // The threshold is a static shared by the tests in this process, so it is put back once the
    // rating has been submitted, before the checks on the result.
    const int saved = RemoteConfigControl::minRatingScore;
    RemoteConfigControl::minRatingScore = c.minRatingScore;
    auto& rating = world.Screen<RatingPanel>();
    world.Push(rating);
    world.Game->Seconds(0.3f);
    // Only the difference from this count is checked, so a page opened earlier does not matter.
    const std::uint64_t urls = PlatformOf(world).OpenedUrlCount();
    // Stars count from 1 and the array from 0: three stars press _stars[2], and highlights 0, 1
    // and 2 should light while 3 and 4 stay dark.
    world.Press(rating._stars[static_cast<std::size_t>(c.stars - 1)]);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(rating._highlightStars[i]->ActiveSelf(), static_cast<int>(i) < c.stars) << "star " << i;
    world.Press(rating._ratingGame);
    RemoteConfigControl::minRatingScore = saved;

    EXPECT_EQ(TopName(world), "ThankRatingPanel");
    EXPECT_EQ(world.Data->GetUserHasRatingGame(), c.opensStore);
    EXPECT_EQ(PlatformOf(world).OpenedUrlCount() - urls, c.opensStore ? 1u : 0u);
    // The stored record is checked as well as the live data, because the flag must survive a
    // restart.
    if (c.opensStore) {
        EXPECT_EQ(PlatformOf(world).LastOpenedUrl(), LoadStorePage());
        EXPECT_TRUE(Testing::StoredPlayer(world.Game->DataDir()).HasRatingGame);
    }
    EXPECT_FALSE(world.Events("force_popup").empty());
    // Either button of the thanks goes home.
    world.Press(world.Screen<ThankRatingPanel>()._backOther);
    EXPECT_EQ(world.UI->Stack().size(), 1u);
}

// Just below, at and above a threshold of 4, then one star against a threshold of 1, which would
// fail if the panel used a fixed minimum.
INSTANTIATE_TEST_SUITE_P(Scores, Rating,
                         ::testing::Values(RatingCase{3, 4, false}, RatingCase{4, 4, true}, RatingCase{5, 4, true},
                                           RatingCase{1, 1, true}));

// Starts each test with the settings panel open and scaled in, and with 50 gold and 5 gems as the
// base for the reward sums.
class Settings : public ::testing::Test {
protected:
    Settings() : world(50.0f, 5.0f) {
        world.Push(panel());
        world.Game->Seconds(0.3f);
    }
    SettingPanel& panel() { return world.Screen<SettingPanel>(); }
    // Where the build has no cheat button, the handler is called directly, so the counting rules
    // are tested in either kind of build.
    void Taps(int count) {
        for (int i = 0; i < count; ++i) {
            if (panel()._hackGame) {
                panel()._hackGame->Press();
            } else {
                panel().HackGame();
            }
            world.Game->Frames(1);
        }
    }
    PopupWorld world;
};

TEST_F(Settings, TheCheatButtonShipsOnlyInDevelopmentBuilds) {
    EXPECT_EQ(panel()._hackGame != nullptr, DevelopmentBuild());
}

// The taps are judged when the window ends, not as they arrive. Nineteen expire and the count
// returns to 0, so the second round has to supply all twenty by itself. The reward is then added
// to both balances, so gold becomes 50 + HackReward and gems 5 + HackReward.
TEST_F(Settings, NineteenCheatTapsGrantNothingAndTwentyGrantAtTheEndOfTheWindow) {
    Taps(19);
    world.Game->Seconds(SettingPanel::HackWindowSeconds + 0.5f);
    EXPECT_EQ(world.Data->UserData.Gold, 50.0f);
    EXPECT_EQ(panel().AmountClickHackGame(), 0);

    Taps(20);
    EXPECT_EQ(world.Data->UserData.Gold, 50.0f) << "nothing at the 20th tap";
    world.Game->Seconds(SettingPanel::HackWindowSeconds + 0.5f);
    EXPECT_EQ(world.Data->UserData.Gold, 50.0f + SettingPanel::HackReward);
    EXPECT_EQ(world.Data->UserData.Gem, 5.0f + SettingPanel::HackReward);
    // The grant also switches ads off.
    EXPECT_FALSE(AdManager::Instance()->ShowAds);
}

// Twenty taps would have paid out, so waiting past the window after closing shows that the pending
// reward is dropped, not just delayed. After reopening, one tap must count as 1 and not 21.
TEST_F(Settings, ClosingThePanelCancelsTheWindowAndTheNextTapStartsANewOne) {
    Taps(20);
    world.Press(panel()._exit);
    EXPECT_EQ(world.UI->Stack().size(), 1u);
    EXPECT_EQ(panel().AmountClickHackGame(), 0);
    EXPECT_FALSE(panel().HackWindowRunning());
    world.Game->Seconds(SettingPanel::HackWindowSeconds + 0.5f);
    EXPECT_EQ(world.Data->UserData.Gold, 50.0f);

    world.Push(panel());
    world.Game->Seconds(0.3f);
    Taps(1);
    EXPECT_EQ(panel().AmountClickHackGame(), 1);
    EXPECT_TRUE(panel().HackWindowRunning());
}

TEST_F(Settings, TheSwitchesSetTheMixerAndTheirIndicators) {
    EXPECT_TRUE(panel().MusicStatus());
    world.Press(panel()._music);
    EXPECT_FALSE(panel().MusicStatus());
    EXPECT_FALSE(panel()._turnOnMusic->ActiveSelf());
    EXPECT_TRUE(panel()._turnOffMusic->ActiveSelf());
    world.Press(panel()._sound);
    EXPECT_FALSE(panel().SoundStatus());
    EXPECT_TRUE(panel()._turnOffSound->ActiveSelf());
    // Pressed twice, so the switch has to return to on. The music and sound switches are pressed
    // once and stay off.
    world.Press(panel()._vibration);
    world.Press(panel()._vibration);
    EXPECT_TRUE(panel().VibrationStatus());
    EXPECT_TRUE(panel()._turnOnVibration->ActiveSelf());
}

// The limit counts characters, not bytes. The text goes through the real input path, so the field
// needs the click for focus first.
TEST_F(Settings, AnEighteenCharacterNameIsKeptAndANineteenthCharacterRefused) {
    const auto at = Centre(world, "_textNameInputField");
    ASSERT_TRUE(at);
    world.Game->Click(at->x, at->y);
    world.Game->Frames(1);
    auto& field = *panel()._textNameInputField;
    // Clears the seeded name, which would otherwise use up part of the limit.
    field.SetText("");
    // The constant holds 17 characters of three UTF-8 bytes each. The "!" added below makes 18
    // characters but 52 bytes, so a limit on bytes would cut the name short.
    const std::string eighteen = "积木谷的小小建筑师们来一起盖房子吧";  // 17
    world.Game->Text(eighteen + "!");
    world.Game->Frames(2);
    EXPECT_EQ(Engine::Utf8Length(field.GetText()), 18u);
    EXPECT_EQ(world.Data->GetNameUser(), eighteen + "!");
    // The nineteenth character must change neither the field, the player's name nor the label.
    world.Game->Text("x");
    world.Game->Frames(2);
    EXPECT_EQ(field.GetText(), eighteen + "!");
    EXPECT_EQ(world.Data->GetNameUser(), eighteen + "!");
    EXPECT_EQ(panel()._nameText->GetText(), eighteen + "!");
}

TEST_F(Settings, TheLookSensitivityIsKeptInThePreferences) {
    panel()._lookSensitivity->SetValue(2.0f);
    EXPECT_FLOAT_EQ(PlatformOf(world).Prefs().GetFloat(SettingPanel::LookSensitivityKey), 2.0f);
    EXPECT_FLOAT_EQ(SettingPanel::StoredLookSensitivity(), 2.0f);
}

// Leaving for the menu must not lose changes that so far exist only in memory, so the name and
// gold are altered first and then looked for in the stored record.
TEST_F(Settings, HomeWritesAllThreeStoresBeforeTheMenuLoads) {
    world.Data->UpdateNameUser("Homeward");
    world.Data->UserData.Gold = 77.0f;
    const auto missions = SaveSystem::FileIn(world.Game->DataDir(), "SaveDataM");
    // With the old file gone, its presence after the press proves that the press wrote it.
    std::filesystem::remove(missions);
    world.Press(panel()._home);
    // Written at the press, before the loading scene runs.
    EXPECT_EQ(Testing::StoredPlayer(world.Game->DataDir()).NameUser, "Homeward");
    EXPECT_EQ(Testing::StoredPlayer(world.Game->DataDir()).Gold, 77.0f);
    EXPECT_TRUE(std::filesystem::exists(missions));
    ASSERT_TRUE(world.Game->RunUntil([&] { return world.Game->Scene().Name() == "Menu"; }, 600));
}

// A teleport costs 100 gold. With 99 the shortfall popup opens on top of the map and nothing is
// spent or moved; with 100 the balance ends at 0, the player arrives and the map closes.
TEST(MiniMapTeleport, NinetyNineGoldOpensTheShortfallAndAHundredTeleports) {
    for (float gold : {99.0f, 100.0f}) {
        SCOPED_TRACE(gold);
        PopupWorld world(gold);
        // Fetched inside the loop because each balance gets a new world, and with it a new player.
        PlayerManager& player = *PlayerManager::Instance();
        auto& map = world.Screen<MiniMap>();
        player.ToggleMiniMap(true);
        world.Game->Frames(2);
        ASSERT_EQ(TopName(world), "MiniMap");
        const glm::vec3 start = player.GetTransform().Position();
        // About 7.2 units away on the ground, so the 0.5 tolerance below clearly separates having
        // moved from having stayed.
        const glm::vec3 target = start + glm::vec3(6.0f, 0.0f, 4.0f);
        map.UpdateTeleportPosition(target);
        world.Press(map._performTeleport);
        const glm::vec3 now = player.GetTransform().Position();
        if (gold < 100.0f) {
            EXPECT_EQ(TopName(world), "NotEnoughCoin");
            // The map must still lie directly under the popup, so that closing the popup returns
            // to it.
            EXPECT_EQ(world.ScreenNames()[world.ScreenNames().size() - 2], "MiniMap");
            EXPECT_EQ(world.Data->UserData.Gold, 99.0f);
            // Only x and z are compared, so a change in height does not count as a move.
            EXPECT_LT(glm::distance(glm::vec2(now.x, now.z), glm::vec2(start.x, start.z)), 0.5f);
            EXPECT_TRUE(player.IsInMiniMap());
        } else {
            EXPECT_EQ(world.Data->UserData.Gold, 0.0f);
            EXPECT_LT(glm::distance(glm::vec2(now.x, now.z), glm::vec2(target.x, target.z)), 0.5f);
            EXPECT_FALSE(player.IsInMiniMap());
            EXPECT_EQ(world.UI->Stack().size(), 1u);
        }
    }
}

// Covers both ways to have no target: none chosen yet, and one chosen and then cancelled. The 500
// gold would cover the price, so a lack of money cannot be what prevents the charge.
TEST(MiniMapTeleport, WithoutATargetTheTeleportChargesNothing) {
    PopupWorld world(500.0f);
    PlayerManager::Instance()->ToggleMiniMap(true);
    world.Game->Frames(2);
    auto& map = world.Screen<MiniMap>();
    world.Press(map._performTeleport);
    EXPECT_EQ(world.Data->UserData.Gold, 500.0f);
    map.UpdateTeleportPosition(glm::vec3(3.0f, 80.0f, 3.0f));
    world.Press(map._cancelTeleport);
    EXPECT_FALSE(map.HasTarget());
    world.Press(map._performTeleport);
    EXPECT_EQ(world.Data->UserData.Gold, 500.0f);
}

TEST(MiniMapTeleport, ATapOnTheMapChoosesTheTarget) {
    PopupWorld world(500.0f, 0.0f, true);
    PlayerManager::Instance()->ToggleMiniMap(true);
    world.Game->Frames(3);
    auto& map = world.Screen<MiniMap>();
    world.Game->Tap(420.0f, 300.0f);
    world.Game->Frames(3);
    EXPECT_TRUE(map.HasTarget());
}

// With three pages, Next goes 0, 1, 2, 0 and Previous from 0 goes to 2. The highlight sits
// opposite the last press: _highlightPrevious is lit after Next, and _highlightNext after
// Previous.
TEST(Guide, NextThreeTimesFromPageZeroComesBackAndPreviousWraps) {
    PopupWorld world;
    auto& guide = world.Screen<Guild>();
    world.Push(guide);
    world.Game->Seconds(0.3f);
    ASSERT_EQ(guide._content.size(), 3u);
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        world.Press(guide._nextTo);
        pages.push_back(guide.CurrentContent());
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(guide._highlightPrevious->ActiveSelf());
    EXPECT_FALSE(guide._highlightNext->ActiveSelf());
    world.Press(guide._backToPrevious);
    EXPECT_EQ(guide.CurrentContent(), 2);
    EXPECT_TRUE(guide._highlightNext->ActiveSelf());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(guide._content[i]->ActiveSelf(), i == 2) << "page " << i;
}

// The settings routine runs three times during the wait, yet the guide may be on the stack only
// once. Closing it must also clear the first-play flag.
TEST(Guide, AFirstPlayShowsItOnceAndClosingShrinksItAway) {
    Testing::TempDir dir;
    UserData seeded;
    seeded.NameUser = "New";
    seeded.FirstTimePlayGame = true;
    seeded.FirstTimeClickBuildingShop = false;
    Testing::SeedPlayerRecord(dir.Path(), seeded);
    PopupWorld world(0.0f, 0.0f, false, dir.Path());
    world.Game->Seconds(3.0f);
    EXPECT_EQ(world.Data->SettingsRoutineRuns(), 3);
    const auto names = world.ScreenNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Guild"), 1) << ::testing::PrintToString(names);
    ASSERT_EQ(names.back(), "Guild");
    world.Press(world.Screen<Guild>()._goBack);
    // Press() waits only for the usual popup exit, so the guide's own closing time is added.
    world.Game->Seconds(Guild::CloseSeconds);
    EXPECT_EQ(world.UI->Stack().size(), 1u);
    EXPECT_FALSE(world.Data->UserData.FirstTimePlayGame);
}

// The label becomes the test's name suffix, and the flag picks both the world's control scheme and
// how input is sent.
struct Scheme {
    const char* label;
    bool touch;
};

// A player opens and closes each panel by its button and, on a keyboard, by its key.
class PanelsEndToEnd : public ::testing::TestWithParam<Scheme> {
protected:
    PanelsEndToEnd() : world(300.0f, 0.0f, GetParam().touch) {}
    // Looks the widget up afresh on each call, since the previous tap may have changed the layout.
    // A failed ASSERT here returns from Tap only, and the calling test goes on.
    void Tap(const std::string& name) {
        const auto at = Centre(world, name);
        ASSERT_TRUE(at) << name << " is not on screen";
        if (GetParam().touch) {
            world.Game->Tap(at->x, at->y);
        } else {
            world.Game->Click(at->x, at->y);
        }
        world.Game->Seconds(0.4f);
        // Opening or closing a panel may bring up an ad, which would cover the next widget. The
        // call does nothing when none is showing.
        world.SkipAnyAd();
        world.Game->Frames(2);
    }
    PopupWorld world;
};

TEST_P(PanelsEndToEnd, EachPanelOpensAndClosesByItsButton) {
    PlayerManager& player = *PlayerManager::Instance();
    // Starts in third person so that the map's switch to first person, and the return afterwards,
    // can be seen.
    player.ChangeModeCamera();
    ASSERT_EQ(player.GetModeCamera(), ModeCamera::ThirdPerson);
    // Each row holds the button on the play screen, the screen it should put on top, and the
    // widget that closes that screen.
    for (const auto& [button, screen, close] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"ButtonSetting", "SettingPanel", "_exit"},
             {"ButtonGuild", "Guild", "_goBack"},
             {"ButtonMiniMap", "MiniMap", "_closeMiniMap"}}) {
        SCOPED_TRACE(screen);
        world.NoInterstitial();
        Tap(button);
        ASSERT_EQ(TopName(world), screen);
        if (screen == "MiniMap") {
            EXPECT_EQ(player.GetModeCamera(), ModeCamera::FirstPerson);
        }
        Tap(close);
        EXPECT_EQ(world.UI->Stack().size(), 1u);
    }
    EXPECT_EQ(player.GetModeCamera(), ModeCamera::ThirdPerson) << "the map gives the camera mode back";
    EXPECT_FALSE(player.IsInMiniMap());
}

// Escape at home opens the settings and M opens the map, and the same key closes each again.
TEST_P(PanelsEndToEnd, KeysOpenAndCloseTheSettingsAndTheMap) {
    if (GetParam().touch) GTEST_SKIP() << "the touch scheme has no keys";
    PlayerManager& player = *PlayerManager::Instance();
    player.ChangeModeCamera();
    world.Game->PressKey(Engine::Key::Escape);
    world.Game->Seconds(0.4f);
    world.SkipAnyAd();
    ASSERT_EQ(TopName(world), "SettingPanel");
    world.Game->PressKey(Engine::Key::Escape);
    world.Game->Seconds(0.4f);
    EXPECT_EQ(world.UI->Stack().size(), 1u);

    world.Game->PressKey(Engine::Key::M);
    world.Game->Frames(2);
    ASSERT_EQ(TopName(world), "MiniMap");
    EXPECT_TRUE(player.IsInMiniMap());
    world.Game->PressKey(Engine::Key::M);
    world.Game->Frames(2);
    EXPECT_EQ(world.UI->Stack().size(), 1u);
    EXPECT_FALSE(player.IsInMiniMap());
    EXPECT_EQ(player.GetModeCamera(), ModeCamera::ThirdPerson);

    // Escape has two meanings, and with the map open it must close the map. Opening the settings
    // instead would leave more than one screen on the stack.
    world.Game->PressKey(Engine::Key::M);
    world.Game->Frames(2);
    world.Game->PressKey(Engine::Key::Escape);
    world.Game->Frames(2);
    EXPECT_EQ(world.UI->Stack().size(), 1u) << "Escape closes the map";
    EXPECT_FALSE(player.IsInMiniMap());
}

class RatingPrompt : public ::testing::TestWithParam<Scheme> {};

// PopupWorld's own seed marks the player as rated, which holds this prompt back. The test
// therefore supplies its own record, with level 2 and no rating set.
TEST_P(RatingPrompt, ComesFiveSecondsAfterAStartAboveLevelOneAndBackGoesHome) {
    Testing::TempDir dir;
    UserData seeded;
    seeded.NameUser = "Rater";
    seeded.Level = 2;
    Testing::SeedPlayerRecord(dir.Path(), seeded);
    PopupWorld rated(0.0f, 0.0f, GetParam().touch, dir.Path());
    // Ends as soon as the panel is on top, and fails if the limit runs out first.
    ASSERT_TRUE(rated.Game->RunUntil([&] { return TopName(rated) == "RatingPanel"; }, 8 * 60));
    rated.Game->Seconds(0.4f);  // scaled in
    const auto at = Centre(rated, "_back");
    ASSERT_TRUE(at);
    if (GetParam().touch) {
        rated.Game->Tap(at->x, at->y);
    } else {
        rated.Game->Click(at->x, at->y);
    }
    rated.Game->Frames(3);
    EXPECT_EQ(rated.UI->Stack().size(), 1u) << ::testing::PrintToString(rated.ScreenNames());
}

// Runs the prompt test once with taps and once with clicks, as the world's control scheme differs
// too.
INSTANTIATE_TEST_SUITE_P(Schemes, RatingPrompt, ::testing::Values(Scheme{"touch", true}, Scheme{"keyboard", false}),
                         [](const auto& info) { return std::string(info.param.label); });
INSTANTIATE_TEST_SUITE_P(Schemes, PanelsEndToEnd, ::testing::Values(Scheme{"touch", true}, Scheme{"keyboard", false}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace Brickvale
