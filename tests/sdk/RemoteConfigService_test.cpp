/*
 * Runs the remote config service inside a real engine runtime, with sources that are files in a
 * temporary folder or a local HTTP server. Each service test builds a Rig, which registers the
 * service with its defaults; Fetch then starts a request and steps frames until the callback has
 * stored an outcome. A successful fetch only stages its values: GetValue answers from the earlier
 * set until Activate is called, and the tests look at both sides of that step. The failure,
 * throttling and cancel cases also check that the values in force stay as they were.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Runtime.h"
#include "sdk/remoteconfig/RemoteConfigService.h"
#include "tests/sdk/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using Brickvale::Testing::LocalHttpServer;
using Brickvale::Testing::TempDir;
using Sdk::ConfigValue;
using Sdk::FetchOutcome;
using Sdk::LastFetchStatus;
using Sdk::RemoteConfigService;

// The stream closes when the function returns, so the whole text is on disk before a fetch reads
// it.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// A runtime with the service, stepped until the fetch answers.
struct Rig {
    Engine::Runtime runtime;
    RemoteConfigService* service;
    // Empty while a fetch is under way. The callback writes here through the Rig's own address, so
    // a Rig must not be moved or destroyed with a fetch pending.
    std::optional<FetchOutcome> outcome;

    explicit Rig(std::string source, std::chrono::milliseconds timeout = 2000ms) {
        Sdk::RemoteConfigSettings settings;
        settings.Source = std::move(source);
        settings.Timeout = timeout;
        service = &runtime.Services().Add<RemoteConfigService>(settings);
        // Spelling out int64_t and std::string fixes the type of each default instead of leaving
        // an int or a char pointer to be converted.
        service->SetDefaults({{"interstitialAds_Interval", std::int64_t{30}},
                              {"taichi_Threshold", 0.01},
                              {"TimeOnlineGift", std::string("1|3|5|8|12|20")},
                              {"fullads_enable", true}});
    }
    // True means that an answer came, not that it was a good one; callers look at
    // outcome->IsFaulted for that. Clearing the outcome first keeps the answer of an earlier fetch
    // from ending the loop at once.
    bool Fetch(std::chrono::seconds cache = 0s) {
        outcome.reset();
        service->FetchAsync(cache, [this](const FetchOutcome& o) { outcome = o; });
        for (int i = 0; i < 500 && !outcome; ++i) {
            runtime.Frame(0.01f);
            // Requests take real time, so without the sleep the 500 frames could run out before an
            // answer comes. With it the loop waits at least 500 x 2 ms = 1 second.
            std::this_thread::sleep_for(2ms);
        }
        return outcome.has_value();
    }
};

TEST(ConfigValue, ReadsTextAsTheTypeAskedFor) {
    struct Case {
        const char* text;
        double asDouble;
        std::int64_t asLong;
    };
    // Whole numbers are cut toward zero, so -2.9 gives -2 and not -3. Blanks around a number are
    // accepted, and text that is no number, or is too large for a double as 1e400 is, reads as 0.
    const Case cases[] = {{"2.9", 2.9, 2},     {"-2.9", -2.9, -2}, {"30", 30, 30}, {" 7 ", 7, 7},
                          {"1e3", 1000, 1000}, {"abc", 0, 0},      {"", 0, 0},     {"1e400", 0, 0}};
    for (const auto& c : cases) {
        const ConfigValue value(c.text, ConfigValue::Source::Remote);
        EXPECT_DOUBLE_EQ(value.DoubleValue(), c.asDouble) << c.text;
        EXPECT_EQ(value.LongValue(), c.asLong) << c.text;
        EXPECT_EQ(value.StringValue(), c.text);
    }
}

TEST(RemoteConfigThreads, FileValuesReplaceDefaultsOnlyOnceActivated) {
    TempDir dir;
    const auto file = dir.Path() / "remote.json";
    WriteFile(
        file,
        R"({"interstitialAds_Interval": 5, "minRatingScore": 2.9, "TimeOnlineGift": "2|4", "fullads_enable": false})");
    Rig rig(file.string());
    EXPECT_EQ(rig.service->GetValue("interstitialAds_Interval").LongValue(), 30);
    EXPECT_EQ(rig.service->GetValue("interstitialAds_Interval").GetSource(), ConfigValue::Source::Default);
    // A key with neither a default nor a remote value still gives a value, marked Static.
    EXPECT_EQ(rig.service->GetValue("unknown").GetSource(), ConfigValue::Source::Static);

    ASSERT_TRUE(rig.Fetch());
    EXPECT_FALSE(rig.outcome->IsFaulted) << rig.outcome->Error;
    EXPECT_EQ(rig.service->Info().LastStatus, LastFetchStatus::Success);
    EXPECT_GT(rig.service->Info().FetchTime.time_since_epoch().count(), 0);
    EXPECT_EQ(rig.service->GetValue("interstitialAds_Interval").LongValue(), 30) << "not active yet";

    EXPECT_TRUE(rig.service->Activate());
    EXPECT_EQ(rig.service->GetValue("interstitialAds_Interval").LongValue(), 5);
    EXPECT_EQ(rig.service->GetValue("interstitialAds_Interval").GetSource(), ConfigValue::Source::Remote);
    // The source holds 2.9, which read as a whole number is 2.
    EXPECT_EQ(rig.service->GetValue("minRatingScore").LongValue(), 2);
    EXPECT_EQ(rig.service->GetValue("TimeOnlineGift").StringValue(), "2|4");
    EXPECT_FALSE(rig.service->GetValue("fullads_enable").BooleanValue());
    EXPECT_DOUBLE_EQ(rig.service->GetValue("taichi_Threshold").DoubleValue(), 0.01) << "a key the source lacks";
    EXPECT_FALSE(rig.service->Activate()) << "nothing new to activate";
}

TEST(RemoteConfigThreads, UnreachableOrMalformedSourcesFailAndKeepTheDefaults) {
    // The sources fail in different ways: no file, JSON that is not an object, JSON cut off in the
    // middle, a value that is itself an object, a port with no listener, and no source text.
    TempDir dir;
    WriteFile(dir.Path() / "array.json", "[1, 2]");
    WriteFile(dir.Path() / "broken.json", "{\"interstitialAds_Interval\": ");
    WriteFile(dir.Path() / "nested.json", R"({"interstitialAds_Interval": {"value": 5}})");
    int closedPort = 0;
    {
        // The server lives only for this block. Its port number outlasts it, which gives an
        // address where nothing listens any more.
        LocalHttpServer gone;
        closedPort = gone.Port();
    }
    const std::string sources[] = {
        (dir.Path() / "missing.json").string(),
        (dir.Path() / "array.json").string(),
        (dir.Path() / "broken.json").string(),
        (dir.Path() / "nested.json").string(),
        "http://127.0.0.1:" + std::to_string(closedPort) + "/config.json",
        "",
    };
    for (const auto& source : sources) {
        // A new Rig for each source keeps the status of one failure from passing for that of the
        // next.
        Rig rig(source);
        ASSERT_TRUE(rig.Fetch()) << source;
        EXPECT_TRUE(rig.outcome->IsFaulted) << source;
        EXPECT_FALSE(rig.outcome->Error.empty()) << source;
        EXPECT_EQ(rig.service->Info().LastStatus, LastFetchStatus::Failure) << source;
        EXPECT_EQ(rig.service->Info().LastFailureReason, Sdk::FetchFailureReason::Error) << source;
        EXPECT_FALSE(rig.service->Activate()) << source;
        EXPECT_EQ(rig.service->GetValue("interstitialAds_Interval").LongValue(), 30) << source;
    }
}

TEST(RemoteConfigThreads, FetchesOverHttpAndHonoursThrottling) {
    LocalHttpServer server;
    server.SetJson(R"({"interstitialAds_Interval": 12})");
    Rig rig(server.Url());
    ASSERT_TRUE(rig.Fetch());
    ASSERT_FALSE(rig.outcome->IsFaulted) << rig.outcome->Error;
    rig.service->Activate();
    EXPECT_EQ(rig.service->GetValue("interstitialAds_Interval").LongValue(), 12);

    server.SetJson("{}", 429, "Retry-After: 120\r\n");
    // Taken before the request, so the end of the throttling must lie about 120 seconds after a
    // moment between this one and the later check. The bounds of 119 and 121 leave a second of
    // slack on each side.
    const auto before = Sdk::WallClock::now();
    ASSERT_TRUE(rig.Fetch());
    EXPECT_TRUE(rig.outcome->IsFaulted);
    const auto& info = rig.service->Info();
    EXPECT_EQ(info.LastStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.LastFailureReason, Sdk::FetchFailureReason::Throttled);
    EXPECT_GE(info.ThrottledEndTime, before + 119s);
    EXPECT_LE(info.ThrottledEndTime, Sdk::WallClock::now() + 121s);
    EXPECT_EQ(rig.service->GetValue("interstitialAds_Interval").LongValue(), 12) << "the active set stays";

    // While throttled the server is left alone.
    const int requests = server.Requests();
    // This fetch allows no cached answer, so the unchanged request count comes from the throttling
    // and not from a fresh cache.
    ASSERT_TRUE(rig.Fetch());
    EXPECT_TRUE(rig.outcome->IsFaulted);
    EXPECT_EQ(server.Requests(), requests);
}

TEST(RemoteConfigThreads, ATimeoutFailsTheFetchAndAFreshCacheSkipsIt) {
    LocalHttpServer server;
    // The delay of 1500 ms is ten times the 150 ms timeout below, so the timeout comes first.
    server.SetRawResponse("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}", 1500ms);
    Rig slow(server.Url(), 150ms);
    ASSERT_TRUE(slow.Fetch());
    EXPECT_TRUE(slow.outcome->IsFaulted);
    EXPECT_EQ(slow.outcome->Error, "timed out");

    LocalHttpServer quick;
    quick.SetJson(R"({"minBuilding": 3})");
    Rig rig(quick.Url());
    ASSERT_TRUE(rig.Fetch());
    const int requests = quick.Requests();
    // The last success is far younger than 3600 seconds, so the fetch succeeds without a request.
    // The next one, with an age of 0, has to ask the server again.
    ASSERT_TRUE(rig.Fetch(3600s));
    EXPECT_FALSE(rig.outcome->IsFaulted);
    EXPECT_EQ(quick.Requests(), requests) << "answered from the cache";
    ASSERT_TRUE(rig.Fetch(0s));
    EXPECT_EQ(quick.Requests(), requests + 1);
}

TEST(RemoteConfigThreads, ACancelledFetchAnswersAtOnceAndDropsItsResult) {
    LocalHttpServer server;
    server.SetRawResponse("HTTP/1.1 200 OK\r\nContent-Length: 24\r\n\r\n{\"interstitialAds_Interval\":1}", 300ms);
    Rig rig(server.Url());
    // Fetch would step frames until the answer came and leave no moment to cancel, so the service
    // is called directly.
    rig.service->FetchAsync(0s, [&](const FetchOutcome& o) { rig.outcome = o; });
    EXPECT_EQ(rig.service->Info().LastStatus, LastFetchStatus::Pending);
    rig.service->CancelFetch();
    // One frame must be enough to deliver the cancelled outcome, long before the server's 300 ms
    // are over.
    rig.runtime.Frame(0.01f);
    ASSERT_TRUE(rig.outcome);
    EXPECT_TRUE(rig.outcome->IsCanceled);
    EXPECT_FALSE(rig.service->Activate());
    EXPECT_EQ(rig.service->GetValue("interstitialAds_Interval").LongValue(), 30);
}

}  // namespace
