/*
 * Loads the settings of the outside services from a JSON file and checks every field before any of
 * it reaches the caller. LoadServiceSettings parses the file, finds the sections, and passes each
 * field through a Reader helper that checks type and range and writes the error text on failure.
 * Values collect in a local ServiceSettings and move to the output only at the end.
 */
#include "game/services/ServiceSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace Brickvale {
namespace {

using nlohmann::json;

// Holds references to the caller's path and error string, so it must not outlive them. A later
// failure overwrites the message of an earlier one.
struct Reader {
    const std::filesystem::path& file;
    std::string& error;

    // Returns false in every case, so a check can report and leave in one return statement.
    bool Fail(const std::string& field, const std::string& why) {
        error = file.string() + ": field \"" + field + "\" " + why;
        return false;
    }

    // The pointer refers into the parsed document and is valid only while that document lives.
    const json* Section(const json& root, const char* name) {
        auto it = root.find(name);
        if (it == root.end() || !it->is_object()) {
            Fail(name, "is missing or not an object");
            return nullptr;
        }
        return &*it;
    }

    bool Text(const json& section, const std::string& path, const char* key, std::string& out) {
        auto it = section.find(key);
        if (it == section.end() || !it->is_string()) return Fail(path + "." + key, "is missing or not a string");
        out = it->get<std::string>();
        return true;
    }

    // Both bounds are allowed values, and out changes only on success. Integers and fractions are
    // both accepted: a fill_rate of 1 or 0.5 passes, 1.5 fails.
    bool Number(const json& section, const std::string& path, const char* key, double& out, double lo, double hi) {
        auto it = section.find(key);
        if (it == section.end() || !it->is_number()) return Fail(path + "." + key, "is missing or not a number");
        const double value = it->get<double>();
        if (value < lo || value > hi) {
            return Fail(path + "." + key, "must be between " + json(lo).dump() + " and " + json(hi).dump());
        }
        out = value;
        return true;
    }

    bool Count(const json& section, const std::string& path, const char* key, int& out) {
        double value = 0;
        if (!Number(section, path, key, value, 0, 1e6)) return false;
        // Drops a fraction, so 2.9 counts as 2; the limit of one million keeps the cast within
        // int.
        out = static_cast<int>(value);
        return true;
    }

    bool Hex16(const json& section, const std::string& path, const char* key, std::string& out) {
        // Text fills out before the digits are checked, so out can hold a rejected value after a
        // failure.
        if (!Text(section, path, key, out)) return false;
        const bool hex = out.size() == 16 && out.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        return hex || Fail(path + "." + key, "must be 16 hexadecimal digits");
    }
};

}  // namespace

bool LoadServiceSettings(const std::filesystem::path& file, ServiceSettings& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    // The false argument turns exceptions off; malformed text yields a discarded value, which the
    // next check catches.
    const json root = json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = file.string() + ": not a JSON object";
        return false;
    }
    Reader r{file, error};
    ServiceSettings s;
    const json* ads = r.Section(root, "ads");
    // With no ads section the network lookup is skipped, so no separate message is written for it.
    const json* network = ads ? r.Section(*ads, "network") : nullptr;
    const json* remote = r.Section(root, "remote_config");
    const json* analytics = r.Section(root, "analytics");
    // All the lookups run before this test, so with several sections missing the message names the
    // last one looked up.
    if (!ads || !network || !remote || !analytics) return false;

    if (!r.Text(*ads, "ads", "sdk_key", s.Ads.SdkKey)) return false;
    if (s.Ads.SdkKey.size() != 86) return r.Fail("ads.sdk_key", "must be 86 characters");
    if (!r.Hex16(*ads, "ads", "interstitial_unit", s.Ads.InterstitialUnit) ||
        !r.Hex16(*ads, "ads", "rewarded_unit", s.Ads.RewardedUnit) ||
        !r.Hex16(*ads, "ads", "banner_unit", s.Ads.BannerUnit) ||
        !r.Text(*ads, "ads", "mediation_platform", s.Ads.MediationPlatform) ||
        !r.Text(*ads, "ads", "attribution_source", s.Ads.AttributionSource)) {
        return false;
    }

    auto& n = s.Network;
    const std::string np = "ads.network";
    double seed = 1;
    // The || chain stops at the first failing field, which is the one the error names.
    if (!r.Text(*network, np, "name", n.NetworkName) || !r.Number(*network, np, "fill_rate", n.FillRate, 0, 1) ||
        !r.Number(*network, np, "load_latency_seconds", n.LoadLatencySeconds, 0, 600) ||
        !r.Number(*network, np, "initialize_seconds", n.InitializeSeconds, 0, 600) ||
        !r.Count(*network, np, "fail_interstitial_loads", n.FailInterstitialLoads) ||
        !r.Count(*network, np, "fail_rewarded_loads", n.FailRewardedLoads) ||
        !r.Count(*network, np, "fail_banner_loads", n.FailBannerLoads) ||
        !r.Count(*network, np, "fail_displays", n.FailDisplays) ||
        !r.Number(*network, np, "close_button_seconds", n.CloseButtonSeconds, 0, 600) ||
        !r.Number(*network, np, "reward_seconds", n.RewardSeconds, 0, 600) ||
        !r.Number(*network, np, "seed", seed, 0, 4294967295.0)) {
        return false;
    }
    // The range check above keeps the seed within 32 bits; a fraction is dropped.
    n.Seed = static_cast<std::uint32_t>(seed);
    const json* revenue = r.Section(*network, "revenue_per_impression");
    if (!revenue) return false;
    const std::string rp = np + ".revenue_per_impression";
    if (!r.Number(*revenue, rp, "interstitial", n.InterstitialRevenue, 0, 1000) ||
        !r.Number(*revenue, rp, "rewarded", n.RewardedRevenue, 0, 1000) ||
        !r.Number(*revenue, rp, "banner", n.BannerRevenue, 0, 1000)) {
        return false;
    }

    std::string source;
    double timeout = 5;
    if (!r.Text(*remote, "remote_config", "source", source) ||
        !r.Number(*remote, "remote_config", "timeout_seconds", timeout, 0.1, 120)) {
        return false;
    }
    const bool isUrl = source.find("://") != std::string::npos;
    if (isUrl && source.rfind("http://", 0) != 0 && source.rfind("https://", 0) != 0) {
        return r.Fail("remote_config.source", "must be a file path or an http:// or https:// URL");
    }
    if (!isUrl && !source.empty() && std::filesystem::path(source).is_relative()) {
        // For a settings file "content/services/services.json", the source "../remote.json"
        // becomes "content/remote.json". An empty source is left empty.
        source = (file.parent_path() / source).lexically_normal().string();
    }
    s.RemoteConfig.Source = source;
    // Whole milliseconds: 2.5 seconds becomes 2500.
    s.RemoteConfig.Timeout = std::chrono::milliseconds(static_cast<long>(timeout * 1000));

    if (!r.Text(*analytics, "analytics", "store", s.AnalyticsStore)) return false;
    const std::filesystem::path store(s.AnalyticsStore);
    // A name with a folder part differs from its own filename: "logs/a.sqlite" has the filename
    // "a.sqlite" and is refused.
    if (s.AnalyticsStore.empty() || store.is_absolute() || store.filename() != store) {
        return r.Fail("analytics.store", "must be a plain file name inside the data folder");
    }

    // Reached only when every check has passed, which is what keeps out unchanged on failure.
    out.Ads = std::move(s.Ads);
    out.Network = std::move(s.Network);
    out.RemoteConfig = std::move(s.RemoteConfig);
    out.AnalyticsStore = std::move(s.AnalyticsStore);
    return true;
}

}  // namespace Brickvale
