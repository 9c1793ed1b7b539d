/*
 * Keeps the game's tuning statics in step with a remote-configuration service. Start runs once and
 * leads to InitializeRemoteConfig, which registers the current statics as defaults and starts a
 * fetch; the callback reaches FetchComplete, which activates and reads the values only when the
 * service reports success. The helpers at the top convert between the service's doubles and the
 * narrower statics.
 */
#include "game/services/RemoteConfigControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/core/CharConv.h"
#include "engine/core/Log.h"
#include "sdk/common/Clock.h"
#include "sdk/remoteconfig/RemoteConfigService.h"

namespace {
// The float's shortest text read back as a double, so 0.01f goes out as 0.01.
double WidenExactly(float value) {
    // Printing and parsing again is needed because a plain widening of 0.01f gives about
    // 0.00999999978, not 0.01.
    char buffer[32];
    const auto [end, ec] = Engine::ToChars(buffer, buffer + sizeof buffer, value);
    double wide = value;
    Engine::FromChars(buffer, end, wide);
    return wide;
}

// Toward zero like a cast, but a value past the int range stops at its end
// instead of being undefined.
int TruncateToInt(double value) {
    // NaN fails both comparisons below and would otherwise reach the cast.
    if (std::isnan(value)) return 0;
    // Examples: 3000000000.0 gives 2147483647, while 2.9 passes both checks and gives 2.
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Clamps first because converting a double beyond the float range is undefined; 1e39 becomes the
// largest float, about 3.4e38.
float NarrowToFloat(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -largest, largest));
}
}  // namespace

// These values repeat the initialisers in the class, so a changed default has to be changed in
// both places. The instance flag isDataFetched is not touched.
void RemoteConfigControl::RestoreDefaults() {
    interstitialAds_Interval = 30;
    minRatingScore = 4;
    minBuilding = 1;
    TimeOnlineGift = "1|3|5|8|12|20";
    ActiveOnlineGift = 1;
    taichi_Threshold = 0.01f;
    fullads_enable = 1;
    banner_enable = 1;
    startapp_enable = 1;
}

void RemoteConfigControl::Start() {
    // A duplicate instance must not start a second fetch, and _started stops a repeated Start.
    if (IsDuplicate() || _started) return;
    _started = true;
    Instance()->InitializeRemoteConfig();
}

void RemoteConfigControl::OnDestroy() {
    // Drops the only owning reference before the base teardown, so a fetch callback that arrives
    // later finds its weak pointer expired.
    _alive.reset();
    Singleton<RemoteConfigControl>::OnDestroy();
}

void RemoteConfigControl::InitializeRemoteConfig() {
    auto* service = GetRuntime().Services().Get<Sdk::RemoteConfigService>();
    if (!service) {
        Engine::Log::error("RemoteConfig: no remote-configuration service, the defaults stay");
        // No fetch starts on this path, so OnFetchDone is not called.
        return;
    }
    // The keys must match those in ReadValues letter for letter.
    const std::map<std::string, Sdk::ConfigDefault> defaults{
        {"interstitialAds_Interval", std::int64_t{interstitialAds_Interval}},
        {"minRatingScore", std::int64_t{minRatingScore}},
        {"minBuilding", std::int64_t{minBuilding}},
        {"TimeOnlineGift", TimeOnlineGift},
        {"ActiveOnlineGift", std::int64_t{ActiveOnlineGift}},
        {"taichi_Threshold", WidenExactly(taichi_Threshold)},
        {"fullads_enable", std::int64_t{fullads_enable}},
        {"banner_enable", std::int64_t{banner_enable}},
        {"startapp_enable", std::int64_t{startapp_enable}},
    };
    service->SetDefaults(defaults);
    Engine::Log::info("RemoteConfig configured and ready!");

    Engine::Log::info("Fetching data...");
    // The callback captures a bare this, so it also carries a weak pointer that tells whether the
    // object still exists.
    std::weak_ptr<bool> alive = _alive;
    service->FetchAsync(std::chrono::seconds(0), [this, alive](const Sdk::FetchOutcome& outcome) {
        if (!alive.expired()) FetchComplete(outcome);
    });
}

void RemoteConfigControl::FetchComplete(const Sdk::FetchOutcome& outcome) {
    // The outcome only chooses a log line; whether values are applied depends on LastStatus
    // further down.
    if (outcome.IsCanceled) {
        Engine::Log::info("Fetch canceled.");
    } else if (outcome.IsFaulted) {
        Engine::Log::info("Fetch encountered an error.");
    } else {
        Engine::Log::info("Fetch completed successfully!");
    }
    auto* service = GetRuntime().Services().Get<Sdk::RemoteConfigService>();
    if (service) {
        const auto& info = service->Info();
        switch (info.LastStatus) {
            case Sdk::LastFetchStatus::Pending:
                Engine::Log::info("Latest Fetch call still pending.");
                break;
            case Sdk::LastFetchStatus::Failure:
                if (info.LastFailureReason == Sdk::FetchFailureReason::Throttled) {
                    Engine::Log::info("Fetch throttled until {}", Sdk::FormatUtc(info.ThrottledEndTime));
                } else {
                    Engine::Log::info("Fetch failed for unknown reason");
                }
                break;
            case Sdk::LastFetchStatus::Success:
                // Activation comes before ReadValues so that the values read are the fetched ones.
                service->Activate();
                Engine::Log::info("Remote data loaded and ready (last fetch time {}).", Sdk::FormatUtc(info.FetchTime));
                ReadValues(*service);
                break;
        }
    }
    if (OnFetchDone) OnFetchDone();
}

void RemoteConfigControl::ReadValues(Sdk::RemoteConfigService& service) {
    fullads_enable = TruncateToInt(service.GetValue("fullads_enable").DoubleValue());
    banner_enable = TruncateToInt(service.GetValue("banner_enable").DoubleValue());
    startapp_enable = TruncateToInt(service.GetValue("startapp_enable").DoubleValue());
    interstitialAds_Interval = static_cast<int>(service.GetValue("interstitialAds_Interval").LongValue());
    taichi_Threshold = NarrowToFloat(service.GetValue("taichi_Threshold").DoubleValue());
    minRatingScore = TruncateToInt(service.GetValue("minRatingScore").DoubleValue());
    minBuilding = TruncateToInt(service.GetValue("minBuilding").DoubleValue());
    TimeOnlineGift = service.GetValue("TimeOnlineGift").StringValue();
    ActiveOnlineGift = TruncateToInt(service.GetValue("ActiveOnlineGift").DoubleValue());
    // Set last, once every static has been assigned.
    isDataFetched = true;
}
