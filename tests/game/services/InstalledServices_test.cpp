/*
 * Runs the whole game from the menu and checks that its services work together with the installed
 * settings. It first waits for the tracker, the remote values and the ad network, each of which
 * becomes ready over several frames, and only then sends an event and shows a banner. The results
 * are read from the database file itself, and a scene load at the end checks that the services
 * persist.
 */
#include <gtest/gtest.h>

#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/services/RemoteConfigControl.h"
#include "game/services/analytics/TrackerController.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsStore.h"
#include "tests/support/Harness.h"

namespace {

using Brickvale::Testing::Harness;

// The game as it runs, with the service settings of content/services.
TEST(InstalledServices, TheGameReportsToItsOwnAnalyticsStore) {
    Harness game("Menu");
    ASSERT_TRUE(game.RunUntil([] {
        auto* tracker = Analytics::TrackerController::Instance();
        return tracker && tracker->IsReady();
    }));
    // The menu fetches the tuning values from content/services/remote_config.json.
    ASSERT_TRUE(game.RunUntil([] { return RemoteConfigControl::Instance()->isDataFetched; }));
    EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 30);
    auto* ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    auto* network = game.Runtime().Services().Get<Sdk::AdNetwork>();
    ASSERT_NE(network, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return network->IsInitialized(); }));
    game.Seconds(3.0f);
    AppEventTracker::PushActionOpenBuildingShop();
    ads->ShowBanner();
    game.Frames(2);

    std::string error;
    // Opens the file a second time, read-only, while the game still runs, so the check sees what
    // was really written.
    auto store =
        Sdk::AnalyticsStore::Open(game.DataDir() / "analytics.sqlite", Sdk::AnalyticsStore::Mode::ReadOnly, error);
    ASSERT_TRUE(store) << error;
    const auto shop = store->Events("building_system");
    ASSERT_EQ(shop.size(), 1u);
    EXPECT_EQ(shop[0].Params, (std::vector<Sdk::EventParameter>{{"action_type", "_start"}}));
    EXPECT_EQ(store->Events("paid_ad_impression").size(), 1u) << "the banner's impression";
    EXPECT_EQ(store->AdRevenue().size(), 1u);

    // Both live across a scene load.
    game.Runtime().Scenes().LoadScene("GameScene");
    game.Frames(3);
    // Comparing with the earlier pointer rules out a manager that was destroyed and created anew.
    EXPECT_EQ(AdManager::Instance(), ads);
    EXPECT_NE(Analytics::TrackerController::Instance(), nullptr);
}

}  // namespace
