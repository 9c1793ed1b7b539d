/*
 * Drives the remote configuration control against local files and a local HTTP server, and checks
 * the static tuning values it leaves behind. A fetch finishes in real time while the game runs in
 * stepped frames, so tests wait in RunUntilFetched until OnFetchDone has counted an answer, good
 * or bad. The cases cover success, failure, throttling, a repeated start and a fetch that lands
 * during an ad interval.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/game/services/ServiceRig.h"
#include "tests/sdk/LocalHttpServer.h"

namespace {

using Brickvale::Testing::CountLine;
using Brickvale::Testing::HasLine;
using Brickvale::Testing::LinesStartingWith;
using Brickvale::Testing::LocalHttpServer;
using Brickvale::Testing::LogCapture;
using Brickvale::Testing::RigOptions;
using Brickvale::Testing::ServiceRig;

// The stream closes on return, so the content is complete on disk before a rig reads it. Binary
// mode keeps line ends as given.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// Steps until the control has heard back from its fetch.
bool RunUntilFetched(ServiceRig& rig, int& fetchesDone) {
    // The sleep gives the fetch real time, which stepping frames alone would not. At most 400
    // rounds run, which is 4 s of game time and at least 0.8 s of real time. The counter must be 0
    // on entry, or the loop is skipped and the wait counts as done.
    for (int i = 0; i < 400 && fetchesDone == 0; ++i) {
        rig.Frames(1, 0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return fetchesDone > 0;
}

// The callback captures this object's address, so a Started must stay where it was built and must
// not be copied or moved.
struct Started {
    ServiceRig rig;
    int fetchesDone = 0;
    explicit Started(const std::string& source) : rig(Options(source)) {
        rig.remoteConfig->OnFetchDone = [this] { ++fetchesDone; };
    }
    static RigOptions Options(const std::string& source) {
        RigOptions o;
        o.Ads = false;
        o.Tracker = false;
        o.RemoteConfig = true;
        o.RemoteConfigSource = source;
        return o;
    }
};

// Every value differs from its default in ExpectDefaults, so each field that is read back proves
// its own replacement.
const char* kRemoteDocument = R"({
  "interstitialAds_Interval": 45, "minRatingScore": 2.9, "minBuilding": 3, "TimeOnlineGift": "2|4|6",
  "ActiveOnlineGift": 0, "taichi_Threshold": 0.05, "fullads_enable": 0, "banner_enable": 0, "startapp_enable": 0
})";

void ExpectDefaults() {
    EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 30);
    EXPECT_EQ(RemoteConfigControl::minRatingScore, 4);
    EXPECT_EQ(RemoteConfigControl::minBuilding, 1);
    EXPECT_EQ(RemoteConfigControl::TimeOnlineGift, "1|3|5|8|12|20");
    EXPECT_EQ(RemoteConfigControl::ActiveOnlineGift, 1);
    EXPECT_FLOAT_EQ(RemoteConfigControl::taichi_Threshold, 0.01f);
    EXPECT_EQ(RemoteConfigControl::fullads_enable, 1);
    EXPECT_EQ(RemoteConfigControl::banner_enable, 1);
    EXPECT_EQ(RemoteConfigControl::startapp_enable, 1);
}

TEST(RemoteConfigControlThreads, RemoteValuesReplaceTheDefaultsAfterAFetch) {
    Brickvale::Testing::TempDir dir;
    WriteFile(dir.Path() / "remote.json", kRemoteDocument);
    LocalHttpServer server;
    server.SetJson(kRemoteDocument);
    // The same document comes once from a file and once over HTTP, and both sources must give the
    // same values and log lines.
    for (const std::string& source : {(dir.Path() / "remote.json").string(), server.Url()}) {
        LogCapture log;
        Started s(source);
        ExpectDefaults();
        ASSERT_TRUE(RunUntilFetched(s.rig, s.fetchesDone)) << source;
        EXPECT_EQ(s.fetchesDone, 1);
        EXPECT_TRUE(s.rig.remoteConfig->isDataFetched);
        EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 45);
        EXPECT_EQ(RemoteConfigControl::minRatingScore, 2) << "2.9 is truncated";
        EXPECT_EQ(RemoteConfigControl::minBuilding, 3);
        EXPECT_EQ(RemoteConfigControl::TimeOnlineGift, "2|4|6");
        EXPECT_EQ(RemoteConfigControl::ActiveOnlineGift, 0);
        EXPECT_FLOAT_EQ(RemoteConfigControl::taichi_Threshold, 0.05f);
        EXPECT_EQ(RemoteConfigControl::fullads_enable, 0);
        EXPECT_EQ(RemoteConfigControl::banner_enable, 0);
        EXPECT_EQ(RemoteConfigControl::startapp_enable, 0);

        const auto lines = log.Lines();
        const std::vector<std::string> expected{"RemoteConfig configured and ready!", "Fetching data...",
                                                "Fetch completed successfully!"};
        // Guards the access to the first three lines and to lines[3] below.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), expected);
        EXPECT_EQ(LinesStartingWith(log, "Remote data loaded and ready (last fetch time ").size(), 1u);
        EXPECT_EQ(lines[3].back(), '.');
        // The values are static and not tied to this round's rig. Restoring them lets the next
        // round begin at 30 and not at the fetched 45.
        RemoteConfigControl::RestoreDefaults();
    }
}

// Covers a connection that fails and a document that breaks off in the middle. OnFetchDone fires
// for a failed fetch as well, otherwise the wait would run out.
TEST(RemoteConfigControlThreads, AFailedFetchKeepsTheDefaults) {
    Brickvale::Testing::TempDir dir;
    WriteFile(dir.Path() / "broken.json", "{ \"minRatingScore\": ");
    int closedPort = 0;
    {
        // The server lives only in this block, so its port is known afterwards but nothing listens
        // there.
        LocalHttpServer gone;
        closedPort = gone.Port();
    }
    for (const std::string& source :
         {"http://127.0.0.1:" + std::to_string(closedPort) + "/config.json", (dir.Path() / "broken.json").string()}) {
        LogCapture log;
        Started s(source);
        ASSERT_TRUE(RunUntilFetched(s.rig, s.fetchesDone)) << source;
        EXPECT_TRUE(HasLine(log, "Fetch encountered an error.")) << source;
        EXPECT_TRUE(HasLine(log, "Fetch failed for unknown reason")) << source;
        EXPECT_FALSE(s.rig.remoteConfig->isDataFetched);
        ExpectDefaults();
    }
}

TEST(RemoteConfigControlThreads, AThrottledFetchSaysUntilWhen) {
    LocalHttpServer server;
    server.SetJson("{}", 429, "Retry-After: 300\r\n");
    LogCapture log;
    Started s(server.Url());
    ASSERT_TRUE(RunUntilFetched(s.rig, s.fetchesDone));
    EXPECT_TRUE(HasLine(log, "Fetch encountered an error."));
    const auto throttled = LinesStartingWith(log, "Fetch throttled until ");
    ASSERT_EQ(throttled.size(), 1u);
    // The time varies from run to run, so only the length is compared: 22 characters of text and
    // 24 of timestamp make 46.
    EXPECT_EQ(throttled[0].size(), std::string("Fetch throttled until 2026-12-23T04:03:01.123Z").size());
    ExpectDefaults();
}

TEST(RemoteConfigControlThreads, StartsOncePerInstance) {
    LocalHttpServer server;
    server.SetJson(kRemoteDocument);
    Started s(server.Url());
    ASSERT_TRUE(RunUntilFetched(s.rig, s.fetchesDone));
    // Calls Start() by hand after the first fetch has ended; the frames that follow give an
    // unwanted second request the chance to show up.
    s.rig.remoteConfig->Start();
    s.rig.Frames(20, 0.01f);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(RemoteConfigControl::Instance(), s.rig.remoteConfig);
}

TEST(RemoteConfigControlThreads, AFetchDuringAnIntervalDoesNotShortenIt) {
    LocalHttpServer server;
    server.SetJson(R"({"interstitialAds_Interval": 5})");
    RigOptions options;
    // The control is added by hand further down, so that its fetch starts inside a running
    // interval.
    options.RemoteConfigSource = server.Url();
    ServiceRig rig(options);
    rig.Seconds(2.5);
    ASSERT_TRUE(rig.network->IsInterstitialReady(rig.settings->Ads.InterstitialUnit));
    rig.ads->ShowAdUnit(nullptr, "Open Building Shop");
    rig.Seconds(3.1);
    ASSERT_TRUE(rig.network->CloseShowingAd());
    rig.Frames(1);
    ASSERT_FALSE(rig.ads->doneAdsInterval);

    // The fetch lands a moment into the 30 s interval.
    int fetched = 0;
    auto& control = rig.runtime->ActiveScene().CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
    control.OnFetchDone = [&] { ++fetched; };
    ASSERT_TRUE(RunUntilFetched(rig, fetched));
    ASSERT_EQ(RemoteConfigControl::interstitialAds_Interval, 5);
    // The wait above took at most 4 s of game time, so at most about 14 s have passed: well beyond
    // the new 5 s but short of 30 s.
    rig.Seconds(10.0);
    EXPECT_FALSE(rig.ads->doneAdsInterval) << "still the 30 s read when the interval began";
    rig.Seconds(20.0);
    EXPECT_TRUE(rig.ads->doneAdsInterval);

    // The next interval uses the new value.
    rig.ads->ShowAdUnit(nullptr, "Open Building Shop");
    rig.Seconds(3.1);
    ASSERT_TRUE(rig.network->CloseShowingAd());
    rig.Frames(1);
    EXPECT_FALSE(rig.ads->doneAdsInterval);
    // Just over 5 s is enough now, because this interval began after the fetch.
    rig.Seconds(5.1);
    EXPECT_TRUE(rig.ads->doneAdsInterval);
}

}  // namespace
