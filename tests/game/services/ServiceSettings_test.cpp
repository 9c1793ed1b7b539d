/*
 * Checks the loader of the service settings against the shipped services.json and against damaged
 * versions of it. The shipped file must load in full. Each damaged version is written to a
 * temporary folder, and its load must fail with an error naming the file and the field, leaving
 * the caller's settings as they were.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/DataFolder.h"
#include "game/services/ServiceSettings.h"
#include "tests/support/TempDir.h"

namespace {

using Brickvale::LoadServiceSettings;
using Brickvale::ServiceSettings;
using nlohmann::json;

// Parsing throws if the file is missing or malformed, which fails the calling test.
json ShippedSettings() {
    std::ifstream in(Engine::ContentFolder() / "services" / "services.json");
    return json::parse(in);
}

TEST(ServiceSettings, TheShippedFileLoads) {
    ServiceSettings settings;
    std::string error;
    const auto file = Engine::ContentFolder() / "services" / "services.json";
    ASSERT_TRUE(LoadServiceSettings(file, settings, error)) << error;
    EXPECT_EQ(settings.Ads.SdkKey.size(), 86u);
    EXPECT_EQ(settings.Ads.InterstitialUnit.size(), 16u);
    EXPECT_FALSE(settings.Ads.MediationPlatform.empty());
    EXPECT_FALSE(settings.Ads.AttributionSource.empty());
    // The source comes back resolved against the folder of services.json. Paths are compared as
    // text, hence the normalised form.
    EXPECT_EQ(settings.RemoteConfig.Source, (file.parent_path() / "remote_config.json").lexically_normal().string());
    EXPECT_TRUE(std::filesystem::exists(settings.RemoteConfig.Source));
    EXPECT_EQ(settings.AnalyticsStore, "analytics.sqlite");
}

TEST(ServiceSettings, AWrongFieldIsRejectedByName) {
    struct Case {
        const char* pointer;
        json value;
        const char* field;
    };
    // Values fail by type, length, content or range: "0123456789abcdeg" has the 16 characters of a
    // unit but ends in a letter that is no hex digit, while "0123" is too short.
    const Case cases[] = {
        {"/ads/sdk_key", "short", "ads.sdk_key"},
        {"/ads/sdk_key", 5, "ads.sdk_key"},
        {"/ads/banner_unit", "0123456789abcdeg", "ads.banner_unit"},
        {"/ads/rewarded_unit", "0123", "ads.rewarded_unit"},
        {"/ads/network/fill_rate", 1.5, "ads.network.fill_rate"},
        {"/ads/network/fail_displays", -1, "ads.network.fail_displays"},
        {"/ads/network/revenue_per_impression/banner", "free", "ads.network.revenue_per_impression.banner"},
        {"/remote_config/source", "ftp://example.org/config.json", "remote_config.source"},
        {"/remote_config/timeout_seconds", 0, "remote_config.timeout_seconds"},
        {"/analytics/store", "../elsewhere.sqlite", "analytics.store"},
        {"/analytics", json::array(), "analytics"},
    };
    Brickvale::Testing::TempDir dir;
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one wrong value in the file, so the error can be pinned
        // on it.
        json doc = ShippedSettings();
        doc[json::json_pointer(c.pointer)] = c.value;
        const auto file = dir.Path() / "services.json";
        std::ofstream(file) << doc.dump(2);
        ServiceSettings settings;
        settings.AnalyticsStore = "kept.sqlite";
        std::string error;
        EXPECT_FALSE(LoadServiceSettings(file, settings, error)) << c.pointer;
        EXPECT_NE(error.find("services.json"), std::string::npos) << error;
        // The closing quote matters: an error about "analytics.store" does not satisfy the case
        // that expects "analytics".
        EXPECT_NE(error.find(std::string("\"") + c.field + "\""), std::string::npos) << error;
        EXPECT_EQ(settings.AnalyticsStore, "kept.sqlite") << "nothing half-read";
    }
    std::ofstream(dir.Path() / "broken.json") << "{ not json";
    ServiceSettings settings;
    std::string error;
    EXPECT_FALSE(LoadServiceSettings(dir.Path() / "broken.json", settings, error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos) << error;
}

}  // namespace
