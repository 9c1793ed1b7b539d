/*
 * Covers the timed gift chests from their configured times to the payout. The first part feeds
 * remote texts to the data object and checks which chest times survive, and the second checks the
 * countdown text. The rest runs a world in which the chests are moved to a few seconds apart: a
 * test waits for the gift screen to come up, claims directly or by video, and compares the
 * balances. After a claim the closing wait and the clock's pause must pass before the next chest
 * can be expected.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/RemoteConfigControl.h"
#include "game/state/OnlineGiftData.h"
#include "game/ui/MissionButtons.h"
#include "game/ui/OnlineGiftUI.h"
#include "tests/game/ui/PopupWorld.h"
#include "tests/support/LogCapture.h"

namespace Brickvale {
namespace {
using Testing::PopupWorld;

// Each chest holds 10 gold and 1 gem. The current times and the defaults start out equal, so a
// test has to shift one of them to tell which was used.
OnlineGiftData Chests(std::vector<float> times) {
    OnlineGiftData data;
    for (float t : times) {
        data.Gifts.push_back({t, 10, 1});
        data.DefaultTimes.push_back(t);
    }
    return data;
}

// `whole` is the expected return value, true when no given part was rejected. `logged` is a piece
// of the expected log message; if it has no characters, the test expects no message about a gift
// time instead.
struct RemoteCase {
    const char* name;
    const char* text;
    std::vector<float> expected;
    bool whole;
    const char* logged;
};

class RemoteGiftTimes : public ::testing::TestWithParam<RemoteCase> {};

TEST_P(RemoteGiftTimes, ReplaceTheChestTimesOrKeepWhatIsSound) {
    const RemoteCase c = GetParam();
    OnlineGiftData data = Chests({1, 3, 5, 8, 12, 20});
    for (Gift& g : data.Gifts) g.Time += 0.5f;  // asset times a part leaves alone stay visible
    data.DefaultTimes = {1, 3, 5, 8, 12, 20};
    Testing::LogCapture log;
    EXPECT_EQ(data.SetTimesFromRemote(c.text), c.whole);
    std::vector<float> times;
    for (const Gift& g : data.Gifts) times.push_back(g.Time);
    EXPECT_EQ(times, c.expected);
    if (*c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    } else {
        EXPECT_FALSE(log.Contains("Online gift time"));
    }
}

// Asset times are the defaults plus 0.5, so a skipped second part shows as 3.5 and a fall back to
// the defaults as 3. Too few or too many parts still count as whole. The order is judged after the
// skipping: "10|x|11|12|13|14" leaves 3.5 behind 10, which does not rise, so all six defaults are
// used.
INSTANTIATE_TEST_SUITE_P(
    Texts, RemoteGiftTimes,
    ::testing::Values(
        RemoteCase{"Default", "1|3|5|8|12|20", {1, 3, 5, 8, 12, 20}, true, ""},
        RemoteCase{"Fractions", "0.5|2.5|4|7|11|19.5", {0.5f, 2.5f, 4, 7, 11, 19.5f}, true, ""},
        RemoteCase{"FewerPartsKeepTheAssetTimes", "2|4", {2, 4, 5.5f, 8.5f, 12.5f, 20.5f}, true, ""},
        RemoteCase{"ExtraPartsAreIgnored", "1|2|3|4|5|6|7", {1, 2, 3, 4, 5, 6}, true, ""},
        RemoteCase{"AWordIsSkipped", "1|soon|5|8|12|20", {1, 3.5f, 5, 8, 12, 20}, false,
                   "Online gift time 2 \"soon\" is not a number of minutes"},
        RemoteCase{"ADecimalCommaIsSkipped", "1|2,5|5|8|12|20", {1, 3.5f, 5, 8, 12, 20}, false,
                   "Online gift time 2 \"2,5\" is not a number of minutes"},
        RemoteCase{"AnEmptyPartIsSkipped", "1||5|8|12|20", {1, 3.5f, 5, 8, 12, 20}, false, "Online gift time 2"},
        RemoteCase{"ZeroAndNegativeAreSkipped", "0|-3|5|8|12|20", {1.5f, 3.5f, 5, 8, 12, 20}, false,
                   "Online gift time 1 \"0\""},
        RemoteCase{"DescendingUsesTheDefaults", "20|12|8|5|3|1", {1, 3, 5, 8, 12, 20}, false,
                   "do not rise from chest to chest; using the default times"},
        RemoteCase{"EqualTimesUseTheDefaults", "1|3|3|8|12|20", {1, 3, 5, 8, 12, 20}, false,
                   "using the default times"},
        RemoteCase{"ASkippedPartThatBreaksTheOrderUsesTheDefaults", "10|x|11|12|13|14", {1, 3, 5, 8, 12, 20}, false,
                   "using the default times"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OnlineGiftCountdown, ShowsMinutesAndSecondsLeftAsTwoDigitsEach) {
    // Fractions are dropped, not rounded: 61.5 seconds is 01:01 and 59.99 is 00:59. A time already
    // past shows 00:00 rather than a negative number.
    const std::pair<float, const char*> cases[] = {{61.5f, "01:01"}, {9.0f, "00:09"}, {59.99f, "00:59"},
                                                   {60.0f, "01:00"}, {1200.0f, "20:00"}, {0.0f, "00:00"},
                                                   {-3.0f, "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Mission::OnlineGift::Countdown(seconds), text) << seconds;
}

// The world with the gift's chests `seconds` apart from now on, the first one
// `seconds` away.
class OnlineGiftWorld : public ::testing::Test {
protected:
    OnlineGiftWorld() : world(1000.0f, 10.0f) {
        gift = world.Game->Scene().FindObjectOfType<Mission::OnlineGift>(true);
        screen = &world.Screen<Mission::OnlineGiftUI>();
    }
    void ChestsEvery(float seconds) {
        // Elapsed counts in seconds but chest times are in minutes on the same clock. With 12
        // seconds elapsed and a spacing of 5, the chests fall due at 17, 22, 27 seconds and so on,
        // stored as 17/60, 22/60, 27/60.
        float at = gift->Elapsed();
        for (Gift& chest : gift->_onlineGiftData->Gifts) {
            at += seconds;
            chest.Time = at / 60.0f;
        }
    }
    const Gift& Chest(int i) { return gift->GetOnlineGiftData().Gifts.at(static_cast<std::size_t>(i)); }
    bool GiftOnTop() { return world.UI->Top() == screen; }
    // The screen being on top is not enough, since it also stays there for a while after a claim.
    // The flag must be false as well, as it is while a chest is still waiting to be paid.
    bool WaitForChest() { return world.Game->RunUntil([this] { return GiftOnTop() && !gift->GetHastakeGift(); }, 60 * 30); }
    // The claim and the screen's 3 s closing and the clock's 4 s pause.
    void AfterClaim() { world.Game->Seconds(4.2f); }
    float Gold() { return world.Data->GetCoin(TypeCoin::Gold); }
    float Gem() { return world.Data->GetCoin(TypeCoin::Gem); }
    std::string HudTime() {
        auto* caption = world.Game->Scene().FindObjectOfType<Mission::MissionButtons>(true)
                            ->GetGameObject().FindDescendant("ButtonOnlineGift")->FindDescendant("Caption");
        return caption->GetComponent<Engine::Text>()->GetText();
    }

    PopupWorld world;
    Mission::OnlineGift* gift = nullptr;
    Mission::OnlineGiftUI* screen = nullptr;
};

TEST_F(OnlineGiftWorld, TheHudCountsDownAndTheDueChestPushesTheScreenWithoutAnExit) {
    ChestsEvery(62.0f);
    world.Game->Seconds(0.5f);
    // 62 seconds less 0.5 leaves 61.5, shown as 01:01. After another 52.5 seconds, 9 are left.
    EXPECT_EQ(HudTime(), "01:01");
    world.Game->Seconds(52.5f);
    EXPECT_EQ(HudTime(), "00:09");
    EXPECT_FALSE(GiftOnTop());
    ASSERT_TRUE(WaitForChest());
    EXPECT_EQ(HudTime(), "00:00");
    // The two indexes differ while a chest is due: the first names the chest to be claimed, the
    // second has already moved on to the next one.
    EXPECT_EQ(gift->GetGiftCurrentTake(), 0);
    EXPECT_EQ(gift->GetCurrentGift(), 1);
    EXPECT_FALSE(gift->Running());
    EXPECT_FALSE(screen->_exit->GetGameObject().ActiveSelf()) << "a due chest is left by claiming it";
    EXPECT_TRUE(screen->_effectShine[0]->ActiveSelf());
    EXPECT_FALSE(screen->_effectShine[1]->ActiveSelf());
    EXPECT_TRUE(screen->_claim->Interactable);
    EXPECT_NE(screen->_textTimeGift[1]->GetText().find(" 分钟"), std::string::npos);
    world.Game->PressKey(Engine::Key::Escape);
    world.Game->Seconds(0.5f);
    EXPECT_TRUE(GiftOnTop()) << "Escape does not walk away from a due chest";
    const float elapsed = gift->Elapsed();
    world.Game->Seconds(1.0f);
    EXPECT_EQ(gift->Elapsed(), elapsed) << "the clock waits for the claim";
}

TEST_F(OnlineGiftWorld, AClaimAfterTheInterstitialPaysTheChestOnceAndTheClockGoesOn) {
    ChestsEvery(5.0f);
    ASSERT_TRUE(WaitForChest());
    const float gold = Gold();
    const float gem = Gem();
    if (AdManager* ads = AdManager::Instance()) ads->doneAdsInterval = true;  // the interstitial is due
    screen->_claim->Press();
    world.Game->Frames(2);
    ASSERT_NE(world.Network().Showing(), nullptr) << "the claim waits for the interstitial";
    // Nothing may be paid while the interstitial is showing; the gold arrives after it has been
    // skipped.
    EXPECT_EQ(Gold(), gold);
    world.SkipAnyAd();
    EXPECT_EQ(Gold(), gold + static_cast<float>(Chest(0).Gold));
    EXPECT_EQ(Gem(), gem + static_cast<float>(Chest(0).Gem));
    EXPECT_EQ(Testing::StoredPlayer(world.Game->DataDir()).Gold, Gold());
    screen->_claim->Press();  // during the closing wait
    screen->Claim();
    world.Game->Frames(2);
    EXPECT_EQ(Gold(), gold + static_cast<float>(Chest(0).Gold)) << "paid once";
    // The first part of the pair tells whether anything was paid; false here means that the chest
    // cannot be taken again.
    EXPECT_FALSE(gift->TakeGift().first);
    // The screen's closing and the clock's pause overlap, so 4.2 seconds cover both; they do not
    // add up to 7.
    AfterClaim();
    EXPECT_FALSE(GiftOnTop()) << "the screen closes by itself";
    EXPECT_TRUE(gift->Running());
    EXPECT_EQ(gift->GetCurrentGift(), 1);
    ASSERT_TRUE(WaitForChest());
    EXPECT_EQ(gift->GetGiftCurrentTake(), 1);
    // The second chest is due at its own time on the gift clock, not a full spacing after the
    // claim. The clock stood still during the claim, so the time spent on the screen does not
    // count.
    EXPECT_NEAR(gift->Elapsed(), Chest(1).Time * 60.0f, 0.05f) << "chest times are points on one clock";
}

TEST_F(OnlineGiftWorld, TheDoubleClaimPaysTwiceTheChestOnlyOnceTheVideoRewards) {
    ChestsEvery(5.0f);
    // The chest keeps its time but now holds 50 gold and no gems, so the doubled payout is exactly
    // 100 gold and any change in gems would be an error.
    gift->_onlineGiftData->Gifts[0] = {Chest(0).Time, 50, 0};
    ASSERT_TRUE(WaitForChest());
    const float gold = Gold();
    const float gem = Gem();

    // A video closed before its reward gives nothing and the chest still waits.
    screen->_claimx2->Press();
    ASSERT_TRUE(world.Game->RunUntil([&] { return world.Network().Showing() != nullptr; }, 120));
    world.Network().CloseShowingAd();
    world.Game->Seconds(1.0f);
    EXPECT_EQ(Gold(), gold);
    // The flag must still be false after the abandoned video, or the second attempt below could
    // not pay.
    EXPECT_FALSE(gift->GetHastakeGift());
    EXPECT_TRUE(GiftOnTop());

    screen->_claimx2->Press();
    world.WatchRewardedAd();
    EXPECT_EQ(Gold(), gold + 100.0f);
    EXPECT_EQ(Gem(), gem) << "no gems in this chest";
    EXPECT_TRUE(screen->_effectGold->ActiveSelf());
    EXPECT_FALSE(screen->_effectGem->ActiveSelf()) << "only the gold flies";
    EXPECT_TRUE(screen->_chestOpen[0]->ActiveSelf());
    screen->_claimx2->Press();
    world.Game->Frames(2);
    EXPECT_EQ(world.Network().Showing(), nullptr) << "no second video during the closing wait";
    AfterClaim();
    EXPECT_EQ(Gold(), gold + 100.0f);
}

TEST_F(OnlineGiftWorld, AfterTheLastChestTheCycleStartsAgainFromTheFirst) {
    ChestsEvery(3.0f);
    const int chests = static_cast<int>(gift->GetOnlineGiftData().Gifts.size());
    const float gold = Gold();
    int paid = 0;
    for (int i = 0; i < chests; ++i) {
        ASSERT_TRUE(WaitForChest()) << "chest " << i;
        EXPECT_EQ(gift->GetGiftCurrentTake(), i);
        paid += Chest(i).Gold;
        // Claim is called directly, and whether an interstitial comes up varies with its own
        // timer, so SkipAnyAd runs before the balance is compared.
        screen->Claim();
        world.Game->Frames(2);
        world.SkipAnyAd();
        EXPECT_EQ(Gold(), gold + static_cast<float>(paid));
        AfterClaim();
    }
    EXPECT_EQ(gift->GetCurrentGift(), 0);
    // -1 means that no chest is due, while 0 would mean the first one.
    EXPECT_EQ(gift->GetGiftCurrentTake(), -1);
    EXPECT_TRUE(gift->Running());
    EXPECT_LT(gift->Elapsed(), 1.0f) << "the clock starts from 0";
    world.Game->Seconds(1.0f);
    // The expected text is worked out from the chest's stored time, because ChestsEvery added the
    // seconds already elapsed and the first chest is therefore not simply 3 seconds away.
    EXPECT_EQ(HudTime(), Mission::OnlineGift::Countdown(Chest(0).Time * 60.0f - gift->Elapsed()));
}

TEST_F(OnlineGiftWorld, WithTheRemoteSwitchOffNoChestFallsDue) {
    ChestsEvery(1.0f);
    RemoteConfigControl::ActiveOnlineGift = 0;
    const float elapsed = gift->Elapsed();
    world.Game->Seconds(3.0f);
    // The switch is reached without an instance and outlasts this world, so it is turned on again
    // for the tests that follow.
    RemoteConfigControl::ActiveOnlineGift = 1;
    EXPECT_EQ(gift->Elapsed(), elapsed);
    EXPECT_FALSE(GiftOnTop());
}

TEST_F(OnlineGiftWorld, OpenedBeforeAChestIsDueItShowsTheBarsAndLetsThePlayerGo) {
    ChestsEvery(10.0f);
    world.Game->Seconds(5.0f);
    world.Push(*screen);
    world.Game->Frames(2);
    EXPECT_TRUE(screen->_exit->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen->_claim->Interactable);
    EXPECT_TRUE(screen->_fadeClaim->ActiveSelf());
    // The first chest's share counts from the start of the world.
    EXPECT_NEAR(screen->_sliderMinutes[0]->Value(), gift->Elapsed() / (Chest(0).Time * 60.0f), 0.01f);
    EXPECT_GT(screen->_sliderMinutes[0]->Value(), 0.0f);
    EXPECT_LT(screen->_sliderMinutes[0]->Value(), 1.0f);
    // The second bar stays empty while the first chest is still being waited for.
    EXPECT_EQ(screen->_sliderMinutes[1]->Value(), 0.0f);
    const float gold = Gold();
    // Calling Claim directly passes by the disabled button, so the refusal has to come from the
    // claim itself.
    screen->Claim();
    world.Game->Frames(2);
    EXPECT_EQ(Gold(), gold) << "nothing to claim yet";
    // Escape closes the screen here, unlike when a chest is due.
    world.Game->PressKey(Engine::Key::Escape);
    world.Game->Seconds(0.5f);
    EXPECT_FALSE(GiftOnTop());
}

}  // namespace
}  // namespace Brickvale
