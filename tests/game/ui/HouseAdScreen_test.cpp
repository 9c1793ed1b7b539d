/*
 * Drives the house ad screen from outside: the tests ask AdManager for an ad, step the harness,
 * click at window positions and read back what the screen shows. Each test builds its own Game,
 * whose constructor waits until the interstitial, rewarded and banner units are ready, so a show
 * request made right after it has an ad to use. Between a request or click and the reading of the
 * screen the tests run a frame or two.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdManager.h"
#include "game/ui/HouseAdScreen.h"
#include "sdk/ads/AdNetwork.h"
#include "tests/support/Harness.h"

namespace {

using Brickvale::HouseAdScreen;
using Brickvale::Testing::Harness;

// Window pixels of a widget's centre.
glm::vec2 WindowPoint(const Engine::Component& widget) {
    // The widget must carry a RectTransform. Its position is in canvas units, so the root canvas
    // has to convert it before it can be used as a mouse position.
    const auto* rect = widget.GetComponent<Engine::RectTransform>();
    return rect->RootCanvas()->CanvasToWindow(rect->CanvasPosition());
}

struct Game {
    Harness harness{"Menu"};
    Sdk::AdNetwork* network = nullptr;
    HouseAdScreen* screen = nullptr;
    AdManager* ads = nullptr;

    Game() {
        network = harness.Runtime().Services().Get<Sdk::AdNetwork>();
        screen = harness.Runtime().Scenes().PersistentScene().FindObjectOfType<HouseAdScreen>();
        ads = AdManager::Instance();
        const auto& units = harness.Runtime().Services().Get<Brickvale::ServiceSettings>()->Ads;
        // EXPECT rather than ASSERT, because a constructor cannot use the early return of a fatal
        // assertion; a timeout is recorded and the test body still runs.
        EXPECT_TRUE(harness.RunUntil([&] {
            return network->IsInterstitialReady(units.InterstitialUnit) &&
                   network->IsRewardedAdReady(units.RewardedUnit) && network->IsBannerLoaded(units.BannerUnit);
        }));
    }
    void Click(const Engine::Component& widget) {
        const glm::vec2 p = WindowPoint(widget);
        harness.Click(p.x, p.y);
        harness.Frames(2);
    }
};

TEST(HouseAdScreen, ShowsABuildingAdThatThePlayerClosesAfterTheCountdown) {
    Game game;
    ASSERT_NE(game.screen, nullptr);
    int done = 0;
    game.ads->ShowAdUnit([&] { ++done; }, "Open Building Shop");
    game.harness.Frames(2);
    ASSERT_TRUE(game.screen->FullscreenShown());
    EXPECT_FALSE(game.screen->TitleText().empty());
    EXPECT_EQ(game.screen->TitleText(), game.network->Showing()->Info.CreativeIdentifier);
    EXPECT_GT(game.screen->PictureBlocks(), 0u) << "the building's front is drawn";
    EXPECT_EQ(game.screen->CountdownText(), "3");
    EXPECT_FALSE(game.screen->CloseButton()->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(game.screen->RewardText(), "");

    // The countdown rounds up: 3 - 1.5 leaves 1.5 seconds, shown as "2". The further 1.6 seconds
    // below bring the total to 3.1, just past the end.
    game.harness.Seconds(1.5f);
    EXPECT_EQ(game.screen->CountdownText(), "2");
    game.Click(*game.screen->AdBody());  // a tap on the ad itself counts as a click, and closes nothing
    EXPECT_TRUE(game.screen->FullscreenShown());

    game.harness.Seconds(1.6f);
    ASSERT_TRUE(game.screen->CloseButton()->GetGameObject().ActiveInHierarchy());
    game.Click(*game.screen->CloseButton());
    EXPECT_FALSE(game.screen->FullscreenShown());
    EXPECT_EQ(done, 1);
}

TEST(HouseAdScreen, CountsDownTheRewardBeforePaying) {
    Game game;
    int rewarded = 0;
    game.ads->ShowRewardVideo([&] { ++rewarded; }, "Free Gem");
    game.harness.Frames(2);
    ASSERT_TRUE(game.screen->FullscreenShown());
    EXPECT_EQ(game.screen->RewardText(), "5 秒后获得奖励");
    // Rounded up as well: 5 - 3.5 leaves 1.5, shown as 2. Two more seconds make 5.5, past the five
    // the reward needs.
    game.harness.Seconds(3.5f);
    EXPECT_EQ(game.screen->RewardText(), "2 秒后获得奖励");
    // Closing is allowed now, but the reward has not come yet.
    game.harness.Seconds(2.0f);
    EXPECT_EQ(game.screen->RewardText(), "已获得奖励！");
    game.harness.Seconds(0.4f);
    EXPECT_EQ(rewarded, 1);
    game.Click(*game.screen->CloseButton());
    EXPECT_FALSE(game.screen->FullscreenShown());
}

TEST(HouseAdScreen, ShowsTheBannerStripWhileABannerIsUp) {
    Game game;
    EXPECT_FALSE(game.screen->BannerShown());
    // Set by hand so that the banner click has a flag to clear; finding it false afterwards shows
    // that the click arrived.
    game.ads->isAdsShowing = true;
    game.ads->ShowBanner();
    game.harness.Frames(2);
    ASSERT_TRUE(game.screen->BannerShown());
    game.Click(*game.screen->Banner());
    EXPECT_FALSE(game.ads->isAdsShowing) << "the banner click reached the ad manager";
    game.ads->HideBanner();
    game.harness.Frames(1);
    EXPECT_FALSE(game.screen->BannerShown());
}

}  // namespace
