/*
 * Runs the ad manager against a simulated ad network and checks when ads show, when the caller's
 * action runs and which events are reported. An interstitial request ends in its action whether
 * the ad closes, fails or is never shown, while a rewarded request runs its action only after the
 * ad has paid. Requests, the ad interval, retries and rewards are spread over time, so the tests
 * step the rig's clock and run a frame before they look for an ad on screen. Part of the state is
 * static, namely the waiting reward, the last position and the remote switches, so a test sets the
 * switches it depends on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "tests/game/services/ServiceRig.h"

namespace {

using Brickvale::Testing::HasParam;
using LogCapture = Brickvale::Testing::ServiceLogCapture;
using Brickvale::Testing::Param;
using Brickvale::Testing::RigOptions;
using Brickvale::Testing::ServiceRig;

// A rig whose ad manager has initialised the network and loaded its first ads.
struct AdRig : ServiceRig {
    // 2.5 s covers the network's start and the first loads. Tests that must act before or during
    // those loads build a plain ServiceRig and advance the clock themselves.
    explicit AdRig(RigOptions options = {}) : ServiceRig(std::move(options)) { Seconds(2.5); }

    const std::string& InterUnit() const { return settings->Ads.InterstitialUnit; }
    const std::string& RewardedUnit() const { return settings->Ads.RewardedUnit; }
    const std::string& BannerUnit() const { return settings->Ads.BannerUnit; }

    // Waits for the close button, then closes the ad on screen.
    void CloseAd() {
        // The ad refuses to close until its button is due, so the wait is asked from the network
        // and a small margin added. The frame after closing lets the dismissal reach the manager.
        // A failed assertion here leaves just this helper, not the calling test.
        Seconds(network->SecondsUntilClosable() + 0.05);
        ASSERT_TRUE(network->CloseShowingAd());
        Frames(1);
    }
};

TEST(AdManager, StartsTheNetworkAndLoadsEveryFormat) {
    AdRig rig;
    EXPECT_TRUE(rig.network->IsInitialized());
    EXPECT_TRUE(rig.network->IsInterstitialReady(rig.InterUnit()));
    EXPECT_TRUE(rig.network->IsRewardedAdReady(rig.RewardedUnit()));
    EXPECT_TRUE(rig.network->IsBannerLoaded(rig.BannerUnit()));
    EXPECT_EQ(rig.network->BannerExtraParameter(rig.BannerUnit(), "adaptive_banner"), "true");
    EXPECT_EQ(AdManager::Instance(), rig.ads);
}

TEST(AdManager, AnOpportunityShowsAnAdAndRunsItsActionWhenItCloses) {
    AdRig rig;
    LogCapture log;
    int done = 0;
    rig.ads->ShowAdUnit([&] { ++done; }, "Open Building Shop");
    EXPECT_TRUE(log.Has("ad ready, show ad"));
    EXPECT_EQ(AdManager::forceAdsPosition, "Open Building Shop");
    // The interval flag drops and isAdsShowing rises at the request itself, before the ad is on
    // screen, so a second request in the same frame would already find them set.
    EXPECT_FALSE(rig.ads->doneAdsInterval);
    EXPECT_TRUE(rig.ads->isAdsShowing);
    // The ad appears, and the sound is muted, on the frame after the request.
    rig.Frames(1);
    ASSERT_NE(rig.network->Showing(), nullptr);
    EXPECT_EQ(rig.ads->ListenerVolume(), 0.0f) << "muted while the ad plays";
    EXPECT_EQ(done, 0);

    rig.CloseAd();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(rig.ads->ListenerVolume(), 1.0f);
    EXPECT_TRUE(log.Has("Interstitial dismissed - end pause game"));
    const auto status = rig.Events("ad_status");
    ASSERT_EQ(status.size(), 1u);
    // A success carries three parameters. The failure reports in later tests add status_internet
    // as a fourth.
    EXPECT_EQ(status[0].Params, (std::vector<Sdk::EventParameter>{{"status_Ad_position", "Open Building Shop"},
                                                                  {"action_name", "_force_ads"},
                                                                  {"status_result", "_succeed"}}));
    rig.Seconds(1.1);
    EXPECT_TRUE(rig.network->IsInterstitialReady(rig.InterUnit())) << "the next one loads a second later";
}

TEST(AdManager, AnOpportunityInsideTheIntervalMissesTime) {
    AdRig rig;
    LogCapture log;
    int done = 0;
    rig.ads->ShowAdUnit([&] { ++done; }, "Pause");
    rig.Frames(1);
    rig.CloseAd();
    ASSERT_EQ(done, 1);
    // Ten seconds after closing is still inside the interval. The 20.1 s further down bring the
    // total to 30.1 s, past its end.
    rig.Seconds(10.0);
    rig.ads->ShowAdUnit([&] { ++done; }, "Open Inventory");
    EXPECT_EQ(done, 2) << "runs at once";
    EXPECT_EQ(log.Count("miss time"), 1);
    EXPECT_EQ(rig.network->Showing(), nullptr);

    rig.Seconds(20.1);
    EXPECT_TRUE(rig.ads->doneAdsInterval);
    rig.ads->ShowAdUnit([&] { ++done; }, "Open Coin Shop");
    // The count rises to two because the first request of this test logged the same line.
    EXPECT_EQ(log.Count("ad ready, show ad"), 2);
    EXPECT_EQ(done, 2) << "waits for the new ad to close";
}

TEST(AdManager, DisabledInterstitialsAndTheMasterSwitch) {
    struct Case {
        const char* name;
        int fulladsEnable;
        bool showAds;
        const char* line;
    };
    // Each switch refuses an interstitial by a different branch, told apart by its log line. The
    // remote switch logs its own value, while ShowAds off takes the same way out as a request
    // inside the interval. In both cases the action runs at once.
    const Case cases[] = {{"remote off", 0, true, "fullads_enable_0"}, {"ShowAds off", 1, false, "miss time"}};
    for (const auto& c : cases) {
        AdRig rig;
        LogCapture log;
        // Set after the rig is built and its first ads are loaded, so an ad is ready and the
        // switch alone can explain why none shows.
        RemoteConfigControl::fullads_enable = c.fulladsEnable;
        rig.ads->ShowAds = c.showAds;
        int done = 0;
        rig.ads->ShowAdUnit([&] { ++done; }, "Open Mini Map");
        EXPECT_EQ(done, 1) << c.name;
        EXPECT_TRUE(log.Has(c.line)) << c.name;
        EXPECT_FALSE(log.Has("ad ready, show ad")) << c.name;
        rig.Frames(1);
        EXPECT_EQ(rig.network->Showing(), nullptr) << c.name;

        int rewarded = 0;
        rig.ads->ShowRewardVideo([&] { ++rewarded; }, "Free Gem");
        rig.Frames(1);
        if (c.showAds) {
            // Interstitials off leave rewarded ads working.
            ASSERT_NE(rig.network->Showing(), nullptr) << c.name;
            // The ad pays by about 5.1 s and the reward routine waits 0.3 s more, so 5.4 s is
            // enough for the action to have run.
            rig.Seconds(5.4);
            EXPECT_EQ(rewarded, 1) << c.name;
        } else {
            // ShowAds also stops rewarded ads and banners. The rewarded request ends in a toast
            // and no reward, and its action does not run.
            EXPECT_EQ(rig.network->Showing(), nullptr) << c.name;
            EXPECT_EQ(rig.platform->LastToast(), "No internet connection!") << c.name;
            EXPECT_EQ(rewarded, 0) << c.name;
            rig.ads->ShowBanner();
            rig.Frames(1);
            EXPECT_FALSE(rig.network->IsBannerShowing(rig.BannerUnit())) << c.name;
        }
    }
}

TEST(AdManager, NoLoadedAdRunsTheActionAndReportsTheFailure) {
    struct Case {
        bool online;
        const char* internet;
    };
    for (const Case c : {Case{true, "_yes"}, Case{false, "_no"}}) {
        RigOptions options;
        // A fill rate of zero means no load succeeds, so both formats are missing whether or not
        // the device is online.
        options.Network.FillRate = 0.0;
        AdRig rig(options);
        rig.platform->SetNetworkReachable(c.online);
        LogCapture log;
        int done = 0;
        rig.ads->ShowAdUnit([&] { ++done; }, "Remove Building");
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(log.Has("ad not ready"));
        // Here the two formats part. The interstitial's action ran without an ad, so done is 1,
        // but the rewarded action must not, so done stays 1.
        rig.ads->ShowRewardVideo([&] { ++done; }, "Refill Block");
        EXPECT_EQ(done, 1) << "no reward without an ad";
        EXPECT_EQ(rig.platform->LastToast(), "No internet connection!");
        std::vector<std::vector<Sdk::EventParameter>> outcomes;
        for (const auto& e : rig.Events("ad_status")) {
            // Keeps just the reports of the two requests made above, picked by position, and skips
            // those from other moments of the rig's life.
            if (Param(e, "status_Ad_position") == "Remove Building" || Param(e, "status_Ad_position") == "Refill Block") {
                outcomes.push_back(e.Params);
            }
        }
        const std::vector<std::vector<Sdk::EventParameter>> expected{
            {{"status_Ad_position", "Remove Building"}, {"status_internet", c.internet}, {"action_name", "_force_ads"},
             {"status_result", "_fail"}},
            {{"status_Ad_position", "Refill Block"}, {"status_internet", c.internet}, {"action_name", "_ads_reward"},
             {"status_result", "_fail"}}};
        // Later rewarded load failures report on their own.
        ASSERT_GE(outcomes.size(), 2u);
        // A later load failure can report under the same position, so just the first two outcomes
        // are compared.
        outcomes.resize(2);
        EXPECT_EQ(outcomes, expected) << c.internet;
    }
}

// The wait doubles with each failure in a row, from 2 s up to a ceiling of 64 s. Eight failures
// give seven gaps: 2, 4, 8, 16, 32, 64 and 64.
TEST(AdManager, LoadFailuresBackOffUpTo64Seconds) {
    RigOptions options;
    options.Network.FailInterstitialLoads = 8;
    // A plain rig, so that the listener is attached before the first load fails and no failure is
    // missed.
    ServiceRig rig(options);
    std::vector<double> failures;
    rig.network->Interstitial.OnAdLoadFailed.AddListener([&](const std::string&, const Sdk::AdError&) {
        failures.push_back(rig.runtime->GetTime().RealtimeSinceStart);
    });
    // The gaps add up to 190 s, and the last 4 s leave room for the start of the network. The step
    // is 0.05 s, so the tolerance of 0.11 s below allows for about two frames of rounding.
    rig.Seconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 4, 0.05f);
    ASSERT_GE(failures.size(), 8u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(failures[i + 1] - failures[i], expected[i], 0.11) << "retry " << i + 1;
    }
    // The attempt count goes on rising after the delay has reached its ceiling.
    EXPECT_EQ(rig.ads->interstitialRetryAttempt, 8);
    // The eight arranged failures are used up, so the retry due 64 s after the last one succeeds.
    rig.Seconds(64.1);
    EXPECT_TRUE(rig.network->IsInterstitialReady(rig.settings->Ads.InterstitialUnit));
    EXPECT_EQ(rig.ads->interstitialRetryAttempt, 0) << "a load resets the count";
}

TEST(AdManager, TheRewardRunsOnceAfterTheAdPaysIt) {
    AdRig rig;
    LogCapture log;
    int rewarded = 0;
    rig.ads->ShowRewardVideo([&] { ++rewarded; }, "Buy Coin By Ads");
    EXPECT_TRUE(rig.ads->isAdsShowing);
    rig.Frames(1);
    ASSERT_NE(rig.network->Showing(), nullptr);
    EXPECT_EQ(rig.ads->ListenerVolume(), 0.0f);
    // 4.5 s is before the payout and the next 0.6 s takes the clock past it. The further 0.35 s
    // covers the 0.3 s that the reward routine waits, so each stage is seen on its own.
    rig.Seconds(4.5);
    EXPECT_EQ(rewarded, 0) << "not before the countdown ends";
    rig.Seconds(0.6);
    EXPECT_TRUE(log.Has("Rewarded ad received reward - end pause game"));
    EXPECT_EQ(rewarded, 0) << "the reward routine waits 0.3 s of real time";
    // A rewarded ad also starts the interval, so an interstitial cannot follow right behind it.
    EXPECT_FALSE(rig.ads->doneAdsInterval);
    rig.Seconds(0.35);
    EXPECT_EQ(rewarded, 1);
    // The waiting action is cleared once it has run, which is why closing the ad afterwards does
    // not pay a second time.
    EXPECT_EQ(AdManager::actionRewarded, nullptr);
    rig.CloseAd();
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(log.Has("Rewarded ad dismissed - end pause game"));
    EXPECT_EQ(rig.ads->ListenerVolume(), 1.0f);
    const auto status = rig.Events("ad_status");
    ASSERT_EQ(status.size(), 2u) << "sent when the reward comes and when it is paid";
    for (const auto& e : status) {
        EXPECT_EQ(e.Params, (std::vector<Sdk::EventParameter>{{"status_Ad_position", "Buy Coin By Ads"},
                                                              {"action_name", "_ads_reward"},
                                                              {"status_result", "_succeed"}}));
    }
}

TEST(AdManager, ARewardedAdThatFailsToDisplayKeepsItsActionWaiting) {
    RigOptions options;
    options.Network.FailDisplays = 1;
    AdRig rig(options);
    int rewarded = 0;
    rig.ads->ShowRewardVideo([&] { ++rewarded; }, "Claim x2 online gift");
    // Long enough for the display to fail and for the replacement ad, loaded a second later, to be
    // ready.
    rig.Seconds(1.2);
    EXPECT_EQ(rig.network->Showing(), nullptr);
    EXPECT_NE(AdManager::actionRewarded, nullptr);
    EXPECT_TRUE(rig.network->IsRewardedAdReady(rig.RewardedUnit())) << "loaded again a second later";
    // A later ad's reward pays the waiting action.
    rig.ads->ShowRewardVideo([&] { rewarded += 10; }, "Claim x2 online gift");
    // There is one slot for the waiting action. The second request overwrites the first, so the
    // total is 10, not 11.
    rig.Seconds(5.5);
    EXPECT_EQ(rewarded, 10) << "the newer request replaced the waiting one";
}

TEST(AdManager, AFailedDisplayRunsTheActionAndReportsIt) {
    RigOptions options;
    options.Network.FailDisplays = 1;
    AdRig rig(options);
    LogCapture log;
    int done = 0;
    rig.ads->ShowAdUnit([&] { ++done; }, "硬币不够");
    // The failure to display comes back on the next frame, and the action runs then, without any
    // ad having been on screen.
    rig.Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log.Has("Interstitial failed to display with error code: Display failed on request"));
    const auto status = rig.Events("ad_status");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].Params, (std::vector<Sdk::EventParameter>{{"status_Ad_position", "硬币不够"},
                                                                  {"status_internet", "_yes"},
                                                                  {"action_name", "_force_ads"},
                                                                  {"status_result", "_fail"}}));
    EXPECT_FALSE(rig.ads->doneAdsInterval) << "the interval starts after a failure too";
}

// Three ads earn 0.004, 0.004 and 0.003. The running sum is 0.008 after two and 0.011 after three,
// and the single threshold event carries 0.011, so it is the third ad that crosses the line. The
// two cases differ just in which network filled the ad.
TEST(AdManager, RevenueReachesTheThresholdEventOnce) {
    struct Case {
        const char* network;
        bool admob;
    };
    for (const Case c : {Case{"Brickvale House Ads", false}, Case{"Google AdMob", true}}) {
        RigOptions options;
        options.Network.NetworkName = c.network;
        options.Network.InterstitialRevenue = 0.004;
        ServiceRig rig(options);
        rig.Frames(1);
        LogCapture log;
        // With the interval cut to one second, the 2.1 s at the top of the loop cover both the
        // interval and the reload.
        RemoteConfigControl::interstitialAds_Interval = 1;
        const double revenues[] = {0.004, 0.004, 0.003};
        for (double revenue : revenues) {
            // Changed before the wait, so the ad loaded during it carries the new revenue.
            rig.network->Settings().InterstitialRevenue = revenue;
            rig.Seconds(2.1);  // the interval and the next load
            ASSERT_TRUE(rig.network->IsInterstitialReady(rig.settings->Ads.InterstitialUnit));
            // An empty action is accepted: the ad is shown and closes with nothing to run.
            rig.ads->ShowAdUnit(nullptr, "Complete Building");
            rig.Frames(1);
            rig.Seconds(3.1);
            ASSERT_TRUE(rig.network->CloseShowingAd());
            rig.Frames(1);
        }
        const auto threshold = rig.Events("ad_revenue_with_threshold");
        ASSERT_EQ(threshold.size(), 1u) << c.network;
        EXPECT_EQ(Param(threshold[0], "currency"), "usd");
        EXPECT_NEAR(std::stod(Param(threshold[0], "value")), 0.011, 1e-6);
        auto& prefs = rig.platform->Prefs();
        // The cache starts again from zero once the event is sent, while Total_Revenue keeps the
        // whole 0.011. The default of -1 tells a stored zero from a key that was never written.
        EXPECT_FLOAT_EQ(prefs.GetFloat("TaichiTroasCache", -1.0f), 0.0f);
        EXPECT_NEAR(prefs.GetFloat("Total_Revenue", -1.0f), 0.011, 1e-6);

        const auto paid = rig.Events("paid_ad_impression");
        ASSERT_EQ(paid.size(), 3u);
        std::vector<std::string> names;
        for (const auto& p : paid[2].Params) names.push_back(p.Name);
        EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_unit", "ad_format", "ad_network", "currency",
                                                   "value"}));
        EXPECT_EQ(Param(paid[2], "ad_platform"), "Brickvale Mediation");
        EXPECT_EQ(Param(paid[2], "ad_unit"), rig.settings->Ads.InterstitialUnit);
        EXPECT_EQ(Param(paid[2], "ad_format"), "INTER");
        EXPECT_EQ(Param(paid[2], "ad_network"), c.network);
        EXPECT_EQ(Param(paid[2], "value"), "0.003");
        // paid_ad_impression goes out for each ad in both cases, but ad_impression is held back
        // when AdMob filled the ad. The log line shows which branch was taken.
        EXPECT_EQ(rig.Events("ad_impression").size(), c.admob ? 0u : 3u) << c.network;
        EXPECT_EQ(log.Count(c.admob ? "ad_impression : admob" : "ad_impression : non admob"), 3) << c.network;

        const auto attributed = rig.analytics->Store()->AdRevenue();
        ASSERT_EQ(attributed.size(), 3u);
        // The attributed source is the same in both cases and does not follow the network that
        // filled the ad. The currency is upper case here and lower case in the threshold event.
        EXPECT_EQ(attributed[0].Source, "brickvale_house_ads");
        EXPECT_EQ(attributed[0].Currency, "USD");
        EXPECT_EQ(attributed[0].Placement, "Complete Building");
        EXPECT_DOUBLE_EQ(attributed[2].Revenue, 0.003);
    }
}

// The revenue events do not wait for the tracker, but ad_status goes through it and is dropped
// while it is not ready.
TEST(AdManager, RevenueEventsGoOutBeforeTheTrackerIsReady) {
    ServiceRig rig;
    // A tracker whose start has not come yet is not ready.
    rig.tracker->SetEnabled(false);
    rig.Seconds(2.5);
    ASSERT_FALSE(rig.tracker->IsReady());
    int done = 0;
    rig.ads->ShowAdUnit([&] { ++done; }, "Claim OnlineGift");
    rig.Seconds(3.2);
    ASSERT_TRUE(rig.network->CloseShowingAd());
    rig.Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(rig.Events("paid_ad_impression").size(), 1u);
    EXPECT_EQ(rig.Events("ad_impression").size(), 1u);
    EXPECT_TRUE(rig.Events("ad_status").empty()) << "records before readiness are lost";

    rig.tracker->SetEnabled(true);
    rig.Frames(2);
    ASSERT_TRUE(rig.tracker->IsReady());
    // Past the interval left by the first ad, so the second request shows an ad too.
    rig.Seconds(30.1);
    rig.ads->ShowAdUnit(nullptr, "Close Mini Map");
    rig.Seconds(3.2);
    ASSERT_TRUE(rig.network->CloseShowingAd());
    rig.Frames(1);
    // One event, not two: the report lost earlier is not sent again once the tracker is ready.
    EXPECT_EQ(rig.Events("ad_status").size(), 1u);
}

TEST(AdManager, BannerFollowsTheRemoteSwitchAndShowAds) {
    AdRig rig;
    rig.ads->ShowBanner();
    rig.Frames(1);
    EXPECT_TRUE(rig.network->IsBannerShowing(rig.BannerUnit()));
    rig.ads->HideBanner();
    EXPECT_FALSE(rig.network->IsBannerShowing(rig.BannerUnit()));

    // The switch is read on each ShowBanner call, so it takes effect on a manager that is already
    // running. It is static and is put back below for the rest of this test.
    RemoteConfigControl::banner_enable = 0;
    rig.ads->ShowBanner();
    EXPECT_FALSE(rig.network->IsBannerShowing(rig.BannerUnit()));
    RemoteConfigControl::banner_enable = 1;

    // A click on the banner means the next resume may offer an interstitial.
    rig.ads->ShowBanner();
    // Set by hand, since no ad is on screen, so that the click has something to clear. The click
    // reaches the manager on the next frame.
    rig.ads->isAdsShowing = true;
    rig.network->ClickBanner(rig.BannerUnit());
    rig.Frames(1);
    EXPECT_FALSE(rig.ads->isAdsShowing);
}

TEST(AdManager, BannerCreationIsSkippedWhenDisabledAndRetriedAfterFailures) {
    {
        RemoteConfigControl::banner_enable = 0;
        // The capture is opened before the rig, so lines logged while the rig is being built are
        // caught as well.
        LogCapture log;
        RigOptions options;
        ServiceRig rig(options);
        // Set again so that banner creation, which comes later in the 2.5 s below, sees 0 whatever
        // building the rig did to the static switch.
        RemoteConfigControl::banner_enable = 0;
        rig.Seconds(2.5);
        EXPECT_TRUE(log.Has("hide banner"));
        EXPECT_FALSE(rig.network->IsBannerLoaded(rig.settings->Ads.BannerUnit));
    }
    RigOptions options;
    options.Network.FailBannerLoads = 2;
    LogCapture log;
    ServiceRig rig(options);
    // The first load comes at about 2 s and fails. The retries follow after 2 s and then 4 s, and
    // the second of them succeeds at about 8 s.
    rig.Seconds(2.0 + 2.0 + 4.0 + 0.3);
    EXPECT_TRUE(rig.network->IsBannerLoaded(rig.settings->Ads.BannerUnit));
    EXPECT_TRUE(log.Has("Banner Loaded:" + rig.settings->Ads.BannerUnit));
    EXPECT_EQ(rig.ads->bannerRetryAttempt, 0);
}

TEST(AdManager, AResumeOffersAnInterstitialUnlessOurAdCausedThePause) {
    AdRig rig;
    LogCapture log;
    rig.runtime->SetPaused(true);
    EXPECT_TRUE(log.Has("Pause"));
    rig.runtime->SetPaused(false);
    EXPECT_EQ(AdManager::forceAdsPosition, "FA_Pause_Game");
    EXPECT_TRUE(log.Has("ad ready, show ad"));
    rig.Frames(1);
    ASSERT_NE(rig.network->Showing(), nullptr);
    // The ad itself sends the app to the background and back.
    rig.runtime->SetPaused(true);
    // This resume finds isAdsShowing still set by the ad on screen, so it just clears the flag. No
    // request is made: one inside the interval would have logged "miss time", and that count stays
    // at zero.
    rig.runtime->SetPaused(false);
    EXPECT_FALSE(rig.ads->isAdsShowing);
    EXPECT_EQ(log.Count("ad ready, show ad"), 1);
    EXPECT_EQ(log.Count("miss time"), 0);
}

// The next scene brings an ad manager of its own. The first instance must win, and the newcomer
// must be gone.
TEST(AdManager, OneInstanceOutlivesSceneLoads) {
    AdRig rig;
    rig.runtime->Scenes().Register("Next", [](Engine::Scene& scene) {
        scene.CreateObject("AdManager").AddComponent<AdManager>();
    });
    AdManager* first = AdManager::Instance();
    rig.runtime->Scenes().LoadScene("Next");
    rig.Frames(3);
    EXPECT_EQ(AdManager::Instance(), first);
    // Inactive objects are searched too, so the duplicate is removed and not merely switched off,
    // and the surviving manager does not belong to the new scene.
    EXPECT_EQ(rig.runtime->ActiveScene().FindObjectOfType<AdManager>(true), nullptr);
    // Routines keep running in real time across the load.
    int done = 0;
    first->ShowAdUnit([&] { ++done; }, "Open Building Shop");
    rig.Frames(1);
    rig.CloseAd();
    EXPECT_EQ(done, 1);
    // The interval's wait was started after the scene change, and its end shows that the surviving
    // manager still advances its routines.
    rig.Seconds(30.1);
    EXPECT_TRUE(first->doneAdsInterval);
}

}  // namespace
