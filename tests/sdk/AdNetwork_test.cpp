/*
 * Drives the ad network through simulated time and compares the callbacks it raises with an exact
 * expected order. Most tests build a Rig, which owns a runtime with the network as a service,
 * listens to its events and finishes initialization before the test body goes on. A test then
 * requests an ad, lets frames pass and reads the log, since results are delivered as time advances
 * rather than read from the calls themselves. Revenue details are collected separately from the
 * names in the log.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "sdk/ads/AdNetwork.h"

namespace {

using Sdk::AdInfo;
using Sdk::AdNetwork;

// The tests rely on a key of 86 characters being accepted, while the nine of "too-short" are
// refused.
const std::string kKey(86, 'k');
const std::string kUnit = "0123456789abcdef";

// Every callback of the network, in the order it came, with the real time.
struct Recorder {
    std::vector<std::pair<std::string, double>> calls;
    // Not owned: it points at the clock of the runtime in the same Rig.
    const Engine::Time* time;
    void Add(const std::string& what) { calls.emplace_back(what, time->RealtimeSinceStart); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.first);
        return out;
    }
};

// The order of members matters: log takes the address of the runtime's clock, so runtime has to be
// constructed first. The listeners capture this, so a Rig must stay at the address where it was
// built.
struct Rig {
    Engine::Runtime runtime;
    AdNetwork* network;
    Recorder log{{}, &runtime.GetTime()};
    std::vector<AdInfo> paid;

    explicit Rig(Sdk::AdNetworkSettings settings = {}) {
        // Overrides whatever the caller passed, so that the short wait at the end of the
        // constructor is enough to finish initialization.
        settings.InitializeSeconds = 0.0;
        network = &runtime.Services().Add<AdNetwork>(runtime.GetTime(), settings);
        // Both full-screen formats get the same eight listeners, told apart only by the prefix.
        // The prefix is captured by value because it ends with each pass of the loop, while the
        // listeners live on.
        for (auto* events : {&network->Interstitial, &network->Rewarded}) {
            const std::string tag = events == &network->Interstitial ? "inter." : "rewarded.";
            events->OnAdLoaded.AddListener([this, tag](const std::string&, const AdInfo&) { log.Add(tag + "loaded"); });
            events->OnAdLoadFailed.AddListener([this, tag](const std::string&, const Sdk::AdError& e) {
                log.Add(tag + "failed:" + std::to_string(e.Code));
            });
            events->OnAdDisplayed.AddListener(
                [this, tag](const std::string&, const AdInfo&) { log.Add(tag + "displayed"); });
            events->OnAdDisplayFailed.AddListener([this, tag](const std::string&, const Sdk::AdError&, const AdInfo&) {
                log.Add(tag + "display_failed");
            });
            events->OnAdHidden.AddListener([this, tag](const std::string&, const AdInfo&) { log.Add(tag + "hidden"); });
            events->OnAdClicked.AddListener(
                [this, tag](const std::string&, const AdInfo&) { log.Add(tag + "clicked"); });
            events->OnAdRevenuePaid.AddListener([this, tag](const std::string&, const AdInfo& info) {
                log.Add(tag + "paid");
                paid.push_back(info);
            });
            events->OnAdReceivedReward.AddListener(
                [this, tag](const std::string&, const Sdk::AdReward&, const AdInfo&) { log.Add(tag + "reward"); });
        }
        network->Banner.OnAdLoaded.AddListener([this](const std::string&, const AdInfo&) { log.Add("banner.loaded"); });
        network->Banner.OnAdRevenuePaid.AddListener([this](const std::string&, const AdInfo& info) {
            log.Add("banner.paid");
            paid.push_back(info);
        });
        network->Banner.OnAdClicked.AddListener(
            [this](const std::string&, const AdInfo&) { log.Add("banner.clicked"); });
        // Started only after every listener is attached, so no callback can be missed. The wait is
        // ten frames.
        network->SetSdkKey(kKey);
        network->InitializeSdk();
        Seconds(0.1);
    }
    void Seconds(double s) {
        // Steps of a hundredth of a second; adding 0.5 rounds to the nearest count. Without it
        // 0.29 * 100, slightly below 29 in floating point, would run 28 frames.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) runtime.Frame(0.01f);
    }
};

// The network is a plain local here, not a service of the runtime, so the test calls BeginFrame
// itself after each frame has moved the clock. Each loop covers 60 * 0.02 = 1.2 seconds, which has
// to exceed the default initialization time. The final count of one shows that the refused key
// raised no event.
TEST(AdNetwork, InitializesOnlyWithAProperKey) {
    Engine::Runtime runtime;
    AdNetwork network(runtime.GetTime(), {});
    int initialized = 0;
    network.OnSdkInitialized.AddListener([&] { ++initialized; });
    network.SetSdkKey("too-short");
    network.InitializeSdk();
    for (int i = 0; i < 60; ++i) {
        runtime.Frame(0.02f);
        network.BeginFrame();
    }
    EXPECT_FALSE(network.IsInitialized());
    network.SetSdkKey(kKey);
    network.InitializeSdk();
    EXPECT_FALSE(network.IsInitialized()) << "completes later, not inside the call";
    for (int i = 0; i < 60; ++i) {
        runtime.Frame(0.02f);
        network.BeginFrame();
    }
    EXPECT_TRUE(network.IsInitialized());
    EXPECT_EQ(initialized, 1);
}

// With a latency of 0.5, nothing may have arrived after 0.4 seconds, but the result must be there
// after 0.6. The two demanded failures use up the first two loads, so the third succeeds.
TEST(AdNetwork, LoadsAfterTheLatencyAndFailsOnDemandOrWithoutFill) {
    Sdk::AdNetworkSettings settings;
    settings.LoadLatencySeconds = 0.5;
    settings.FailInterstitialLoads = 2;
    Rig rig(settings);
    rig.network->LoadInterstitial(kUnit);
    rig.Seconds(0.4);
    EXPECT_TRUE(rig.log.calls.empty());
    rig.Seconds(0.2);
    EXPECT_EQ(rig.log.Names(), (std::vector<std::string>{"inter.failed:-1"}));
    rig.network->LoadInterstitial(kUnit);
    rig.Seconds(0.6);
    rig.network->LoadInterstitial(kUnit);
    rig.Seconds(0.6);
    EXPECT_EQ(rig.log.Names(), (std::vector<std::string>{"inter.failed:-1", "inter.failed:-1", "inter.loaded"}));
    EXPECT_TRUE(rig.network->IsInterstitialReady(kUnit));
    EXPECT_FALSE(rig.network->IsRewardedAdReady(kUnit)) << "a unit serves one format";

    // Changes the settings of the running network. A fill rate of zero makes the load fail with
    // 204, distinct from the -1 of a demanded failure. The other unit is used because kUnit
    // already serves interstitials.
    rig.network->Settings().FillRate = 0.0;
    rig.network->LoadRewardedAd("fedcba9876543210");
    rig.Seconds(0.6);
    EXPECT_EQ(rig.log.Names().back(), "rewarded.failed:204");
}

// Revenue is due when the ad appears, not when it is closed or clicked, and showing it uses up the
// loaded ad.
TEST(AdNetwork, AnInterstitialPaysOnDisplayAndClosesOnlyAfterTheDelay) {
    Sdk::AdNetworkSettings settings;
    settings.LoadLatencySeconds = 0.0;
    settings.CloseButtonSeconds = 3.0;
    settings.InterstitialRevenue = 0.004;
    settings.Creatives = {"Windmill", "Castle"};
    Rig rig(settings);
    rig.network->LoadInterstitial(kUnit);
    rig.Seconds(0.05);
    rig.network->ShowInterstitial(kUnit, "Pause");
    ASSERT_NE(rig.network->Showing(), nullptr);
    EXPECT_EQ(rig.network->Showing()->Info.CreativeIdentifier, "Windmill");
    rig.Seconds(0.05);
    EXPECT_EQ(rig.log.Names(), (std::vector<std::string>{"inter.loaded", "inter.displayed", "inter.paid"}));
    ASSERT_EQ(rig.paid.size(), 1u);
    EXPECT_DOUBLE_EQ(rig.paid[0].Revenue, 0.004);
    EXPECT_EQ(rig.paid[0].AdFormat, "INTER");
    EXPECT_EQ(rig.paid[0].Placement, "Pause");
    EXPECT_EQ(rig.paid[0].NetworkName, "Brickvale House Ads");
    EXPECT_FALSE(rig.network->IsInterstitialReady(kUnit)) << "shown once";

    // Now 2.05 seconds into the display, about 0.95 short of the close delay of 3, so closing is
    // refused. The click is recorded but leaves the ad open. One more second makes 3.05 and
    // closing works.
    rig.Seconds(2.0);
    EXPECT_GT(rig.network->SecondsUntilClosable(), 0.0);
    EXPECT_FALSE(rig.network->CloseShowingAd());
    rig.network->ClickShowingAd();
    rig.Seconds(1.0);
    EXPECT_TRUE(rig.network->CloseShowingAd());
    // Frames must pass before the log is read, here as after showing the ad, so that the hidden
    // callback is in it.
    rig.Seconds(0.05);
    EXPECT_EQ(rig.network->Showing(), nullptr);
    EXPECT_EQ(rig.log.Names(), (std::vector<std::string>{"inter.loaded", "inter.displayed", "inter.paid",
                                                         "inter.clicked", "inter.hidden"}));
}

// Covers two causes with the same callback: first no ad is loaded, then a loaded ad meets the
// demanded failure. As the second show fails too, the attempt without an ad has not used up the
// single failure. Neither attempt may pay.
TEST(AdNetwork, DisplayFailsWhenNothingIsLoadedOrOnDemand) {
    Sdk::AdNetworkSettings settings;
    settings.LoadLatencySeconds = 0.0;
    settings.FailDisplays = 1;
    Rig rig(settings);
    rig.network->ShowInterstitial(kUnit, "Pause");
    rig.Seconds(0.05);
    rig.network->LoadInterstitial(kUnit);
    rig.Seconds(0.05);
    rig.network->ShowInterstitial(kUnit, "Pause");
    rig.Seconds(0.05);
    EXPECT_EQ(rig.log.Names(),
              (std::vector<std::string>{"inter.display_failed", "inter.loaded", "inter.display_failed"}));
    EXPECT_EQ(rig.network->Showing(), nullptr);
    EXPECT_TRUE(rig.paid.empty());
}

// The close delay of 1 second is shorter than the reward countdown of 5, which leaves a span where
// the player can close the ad and forfeit the reward. The impression is paid in both cases.
TEST(AdNetwork, ARewardedAdPaysTheRewardAfterItsCountdownOnly) {
    Sdk::AdNetworkSettings settings;
    settings.LoadLatencySeconds = 0.0;
    settings.CloseButtonSeconds = 1.0;
    settings.RewardSeconds = 5.0;
    Rig rig(settings);
    // Closed early: no reward.
    rig.network->LoadRewardedAd(kUnit);
    rig.Seconds(0.05);
    rig.network->ShowRewardedAd(kUnit, "Free Gem");
    rig.Seconds(2.0);
    // About 5 - 2 = 3 seconds remain; the bound of 2.9 leaves room for a few frames.
    EXPECT_GT(rig.network->SecondsUntilReward(), 2.9);
    EXPECT_TRUE(rig.network->CloseShowingAd());
    rig.Seconds(0.05);
    EXPECT_EQ(rig.log.Names(),
              (std::vector<std::string>{"rewarded.loaded", "rewarded.displayed", "rewarded.paid", "rewarded.hidden"}));
    // Watched to the end: the reward comes before the player closes it.
    rig.log.calls.clear();
    // The log was emptied, so the second viewing is compared from its own start. Closing the first
    // ad used it up, hence the new load.
    rig.network->LoadRewardedAd(kUnit);
    rig.Seconds(0.05);
    rig.network->ShowRewardedAd(kUnit, "Free Gem");
    // Just past the countdown of 5, so the reward is logged while the ad is still open.
    rig.Seconds(5.1);
    EXPECT_DOUBLE_EQ(rig.network->SecondsUntilReward(), 0.0);
    EXPECT_TRUE(rig.network->CloseShowingAd());
    rig.Seconds(0.05);
    EXPECT_EQ(rig.log.Names(), (std::vector<std::string>{"rewarded.loaded", "rewarded.displayed", "rewarded.paid",
                                                         "rewarded.reward", "rewarded.hidden"}));
}

TEST(AdNetwork, ABannerPaysOneImpressionPerLoadWhileShown) {
    Sdk::AdNetworkSettings settings;
    settings.LoadLatencySeconds = 0.2;
    settings.BannerRevenue = 0.0005;
    Rig rig(settings);
    rig.network->CreateBanner(kUnit, Sdk::BannerPosition::BottomCenter);
    rig.network->SetBannerExtraParameter(kUnit, "adaptive_banner", "true");
    rig.Seconds(0.3);
    EXPECT_EQ(rig.log.Names(), (std::vector<std::string>{"banner.loaded"}));
    EXPECT_EQ(rig.network->VisibleBanner(), nullptr) << "created hidden";
    // Shown, hidden and shown again on a single load: the log below must hold only one payment, so
    // showing the same impression again earns nothing.
    rig.network->ShowBanner(kUnit);
    rig.network->HideBanner(kUnit);
    rig.network->ShowBanner(kUnit);
    rig.Seconds(0.05);
    ASSERT_NE(rig.network->VisibleBanner(), nullptr);
    EXPECT_EQ(rig.network->BannerExtraParameter(kUnit, "adaptive_banner"), "true");
    rig.network->ClickBanner(kUnit);
    rig.Seconds(0.05);
    EXPECT_EQ(rig.log.Names(), (std::vector<std::string>{"banner.loaded", "banner.paid", "banner.clicked"}));
    // No frames pass after this call, so hiding has to take effect at once.
    rig.network->HideBanner(kUnit);
    EXPECT_EQ(rig.network->VisibleBanner(), nullptr);
    EXPECT_FALSE(rig.network->IsBannerShowing(kUnit));
}

}  // namespace
