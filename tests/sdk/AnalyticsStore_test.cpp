#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Runtime.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/AnalyticsStore.h"
#include "sdk/analytics/EventExport.h"
#include "tests/support/TempDir.h"

namespace {

using Brickvale::Testing::TempDir;
using Sdk::AnalyticsStore;
using Sdk::EventParameter;

std::unique_ptr<AnalyticsStore> OpenStore(const std::filesystem::path& file,
                                          AnalyticsStore::Mode mode = AnalyticsStore::Mode::ReadWrite) {
    std::string error;
    auto store = AnalyticsStore::Open(file, mode, error);
    EXPECT_TRUE(store) << error;
    return store;
}

TEST(AnalyticsStore, KeepsEventsWithTheirParametersInOrderAcrossReopening) {
    TempDir dir;
    const auto file = dir.Path() / "analytics.sqlite";
    // Quotes, commas and SQL in values are data, never statements.
    const std::vector<EventParameter> params{{"action_type", "_start"},
                                             {"name_building", ""},
                                             {"note", "it's \"quoted\", ok'); DROP TABLE events;--"},
                                             {"action_type", "again"}};
    {
        auto store = OpenStore(file);
        ASSERT_TRUE(store->AppendEvent("2026-01-01T00:00:00.000Z", "s1", "u1", "building_system", params));
        ASSERT_TRUE(store->AppendEvent("2026-01-01T00:00:01.000Z", "s1", "u1", "shop", {}));
        ASSERT_TRUE(store->AppendEvent("2026-01-01T00:00:02.000Z", "s2", "u1", "shop", {}));
    }
    auto store = OpenStore(file, AnalyticsStore::Mode::ReadOnly);
    const auto all = store->Events();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Name, "building_system");
    EXPECT_EQ(all[0].Params, params);
    EXPECT_EQ(all[0].Session, "s1");
    EXPECT_EQ(all[0].User, "u1");
    EXPECT_EQ(all[2].Session, "s2");

    const auto shops = store->Events("shop");
    ASSERT_EQ(shops.size(), 2u);
    EXPECT_TRUE(shops[0].Params.empty());

    const auto counts = store->CountByName();
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].Name, "shop");
    EXPECT_EQ(counts[0].Count, 2);
    EXPECT_EQ(counts[1].Name, "building_system");
    EXPECT_EQ(counts[1].Count, 1);
    EXPECT_TRUE(store->Events("no_such_event").empty());
}

TEST(AnalyticsStore, RefusesWhatIsNotAStoreAndLeavesItAlone) {
    TempDir dir;
    const auto garbage = dir.Path() / "garbage.sqlite";
    {
        std::ofstream out(garbage, std::ios::binary);
        out << "this is no database, just text that must survive";
    }
    std::string error;
    EXPECT_FALSE(AnalyticsStore::Open(garbage, AnalyticsStore::Mode::ReadWrite, error));
    EXPECT_NE(error.find("garbage.sqlite"), std::string::npos) << error;
    std::ifstream in(garbage, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "this is no database, just text that must survive");

    error.clear();
    EXPECT_FALSE(AnalyticsStore::Open(dir.Path() / "missing.sqlite", AnalyticsStore::Mode::ReadOnly, error));
    EXPECT_NE(error.find("no analytics store"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing.sqlite"));
}

TEST(AnalyticsStore, KeepsUserPropertiesAndAttributedRevenue) {
    TempDir dir;
    auto store = OpenStore(dir.Path() / "a.sqlite");
    ASSERT_TRUE(store->SetUserProperty("t1", "tier", "free"));
    ASSERT_TRUE(store->SetUserProperty("t2", "tier", "paid"));
    const auto props = store->UserProperties();
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0].Value, "paid");

    Sdk::AdRevenueRecord record{"house", 0.004, "USD", "Brickvale House Ads", "abc", "Pause", "t3"};
    ASSERT_TRUE(store->AppendAdRevenue(record));
    const auto revenue = store->AdRevenue();
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_DOUBLE_EQ(revenue[0].Revenue, 0.004);
    EXPECT_EQ(revenue[0].Placement, "Pause");
    EXPECT_EQ(revenue[0].Network, "Brickvale House Ads");
}

TEST(EventExport, WritesJsonLinesAndCsv) {
    std::vector<Sdk::StoredEvent> events(2);
    events[0] = {1, "2026-01-01T00:00:00.000Z", "s", "u", "shop", {{"type_shop", "_coin"}, {"from", "a,\"b\""}}};
    events[1] = {2, "2026-01-01T00:00:01.000Z", "s", "u", "tutorial", {}};

    std::ostringstream jsonl;
    Sdk::WriteJsonLines(jsonl, events);
    std::istringstream lines(jsonl.str());
    std::string line;
    std::vector<nlohmann::ordered_json> parsed;
    while (std::getline(lines, line)) parsed.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(
        parsed[0].dump(),
        R"({"time":"2026-01-01T00:00:00.000Z","user":"u","name":"shop","params":{"type_shop":"_coin","from":"a,\"b\""}})");
    EXPECT_TRUE(parsed[1]["params"].is_object());
    EXPECT_TRUE(parsed[1]["params"].empty());

    std::ostringstream csv;
    Sdk::WriteCsv(csv, events);
    EXPECT_EQ(
        csv.str(),
        "time,session,user,name,params\n"
        "2026-01-01T00:00:00.000Z,s,u,shop,\"{\"\"type_shop\"\":\"\"_coin\"\",\"\"from\"\":\"\"a,\\\"\"b\\\"\"\"\"}\"\n"
        "2026-01-01T00:00:01.000Z,s,u,tutorial,{}\n");
}

TEST(EventExport, ListsAndCountsForReading) {
    std::vector<Sdk::StoredEvent> events(1);
    events[0] = {1, "2026-01-01T00:00:00.000Z", "s", "u", "shop", {{"type_shop", "_coin"}, {"note", "a \"b\""}}};
    std::ostringstream list;
    Sdk::WriteList(list, events);
    EXPECT_EQ(list.str(), "2026-01-01T00:00:00.000Z  shop  type_shop=\"_coin\", note=\"a \\\"b\\\"\"\n");

    const std::vector<Sdk::EventCount> counts{{"shop", 3}, {"tutorial", 1}};
    std::ostringstream table;
    Sdk::WriteCounts(table, counts);
    EXPECT_EQ(table.str(), "shop\t3\ntutorial\t1\ntotal\t4\n");
}

TEST(AnalyticsService, ReportsReadinessOnALaterFrameAndStoresEvents) {
    TempDir dir;
    Engine::Runtime runtime;
    auto& service = runtime.Services().Add<Sdk::AnalyticsService>(dir.Path() / "analytics.sqlite");
    std::optional<Sdk::DependencyStatus> status;
    service.CheckAndFixDependencies([&](Sdk::DependencyStatus s) { status = s; });
    EXPECT_FALSE(status) << "the check completes asynchronously";
    runtime.Frame(1.0f / 60.0f);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, Sdk::DependencyStatus::Available);

    service.SetUserId("device-1");
    const std::vector<EventParameter> params{{"currency", "usd"}};
    service.LogEvent("paid_ad_impression", params);
    service.LogEvent("session_1");
    service.LogEvent("", params);  // dropped: an event needs a name
    const auto events = service.Store()->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].User, "device-1");
    EXPECT_EQ(events[0].Session, service.SessionId());
    EXPECT_EQ(events[0].Params, params);
    EXPECT_EQ(events[1].Name, "session_1");
    EXPECT_EQ(events[0].Time.size(), 24u) << events[0].Time;
}

TEST(AnalyticsService, ReportsAnUnusableStoreAsUnavailable) {
    TempDir dir;
    const auto file = dir.Path() / "analytics.sqlite";
    std::filesystem::create_directory(file);  // a folder where the store should be
    Engine::Runtime runtime;
    auto& service = runtime.Services().Add<Sdk::AnalyticsService>(file);
    std::optional<Sdk::DependencyStatus> status;
    service.CheckAndFixDependencies([&](Sdk::DependencyStatus s) { status = s; });
    runtime.Frame(1.0f / 60.0f);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, Sdk::DependencyStatus::UnavailableStore);
    EXPECT_EQ(service.Store(), nullptr);
    service.LogEvent("shop");  // harmless
    EXPECT_FALSE(service.StoreError().empty());
}

}  // namespace
