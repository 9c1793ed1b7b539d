#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/DevicePlatform.h"
#include "game/services/AdManager.h"
#include "game/services/RemoteConfigControl.h"
#include "game/services/ServiceSettings.h"
#include "game/services/analytics/TrackerController.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/remoteconfig/RemoteConfigService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Sdk {
inline void PrintTo(const EventParameter& p, std::ostream* out) {
    *out << p.Name << "=\"" << p.Value << "\"";
}
}  // namespace Sdk

namespace Brickvale::Testing {

// Exact log lines, as the game writes them.
inline int CountLine(const LogCapture& log, const std::string& line) {
    const auto lines = log.Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}
inline bool HasLine(const LogCapture& log, const std::string& line) {
    return CountLine(log, line) > 0;
}
inline std::vector<std::string> LinesStartingWith(const LogCapture& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

struct RigOptions {
    Sdk::AdNetworkSettings Network = [] {
        Sdk::AdNetworkSettings n;
        n.InitializeSeconds = 0.0;
        n.LoadLatencySeconds = 0.0;
        n.CloseButtonSeconds = 3.0;
        n.RewardSeconds = 5.0;
        return n;
    }();
    std::string RemoteConfigSource;
    bool Tracker = true;
    bool Ads = true;
    bool RemoteConfig = false;
};

// The game's services as a run installs them (real analytics store in a
// temporary data folder, real ad network and remote configuration), with
// the tracker, ad manager and remote configuration on scene objects.
class ServiceRig {
public:
    explicit ServiceRig(RigOptions options = {}) {
        // Process-wide statics start as a new process has them.
        RemoteConfigControl::RestoreDefaults();
        AdManager::forceAdsPosition.clear();
        AdManager::rewardAdsPosition.clear();
        runtime = std::make_unique<Engine::Runtime>();
        platform = &runtime->Services().Add<Engine::Platform, Engine::DevicePlatform>(dir.Path(), nullptr);
        audio = &runtime->Services().Add<Engine::AudioSystem>(false);
        settings = &runtime->Services().Add<ServiceSettings>();
        settings->Ads = {std::string(86, 'k'), "1111111111111111",    "2222222222222222",
                         "3333333333333333",   "Brickvale Mediation", "brickvale_house_ads"};
        settings->Network = options.Network;
        analytics = &runtime->Services().Add<Sdk::AnalyticsService>(dir.Path() / "analytics.sqlite");
        Sdk::RemoteConfigSettings remoteSettings;
        remoteSettings.Source = options.RemoteConfigSource;
        remoteSettings.Timeout = std::chrono::milliseconds(2000);
        remote = &runtime->Services().Add<Sdk::RemoteConfigService>(remoteSettings);
        network = &runtime->Services().Add<Sdk::AdNetwork>(runtime->GetTime(), options.Network);
        auto& scene = runtime->ActiveScene();
        if (options.Tracker)
            tracker = &scene.CreateObject("TrackerController").AddComponent<Analytics::TrackerController>();
        if (options.Ads) ads = &scene.CreateObject("AdManager").AddComponent<AdManager>();
        if (options.RemoteConfig) {
            remoteConfig = &scene.CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
        }
    }
    ~ServiceRig() {
        runtime.reset();
        RemoteConfigControl::RestoreDefaults();
    }

    void Frames(int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i) runtime->Frame(dt);
    }
    void Seconds(double seconds, float dt = 0.05f) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

    std::vector<Sdk::StoredEvent> Events(const std::string& name) const { return analytics->Store()->Events(name); }
    std::vector<Sdk::StoredEvent> AllEvents() const { return analytics->Store()->Events(); }

    TempDir dir;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::DevicePlatform* platform = nullptr;
    Engine::AudioSystem* audio = nullptr;
    ServiceSettings* settings = nullptr;
    Sdk::AnalyticsService* analytics = nullptr;
    Sdk::RemoteConfigService* remote = nullptr;
    Sdk::AdNetwork* network = nullptr;
    Analytics::TrackerController* tracker = nullptr;
    AdManager* ads = nullptr;
    RemoteConfigControl* remoteConfig = nullptr;
};

inline std::string Param(const Sdk::StoredEvent& e, const std::string& name) {
    for (const auto& p : e.Params) {
        if (p.Name == name) return p.Value;
    }
    return "<absent>";
}

inline bool HasParam(const Sdk::StoredEvent& e, const std::string& name) {
    return std::any_of(e.Params.begin(), e.Params.end(), [&](const auto& p) { return p.Name == name; });
}

}  // namespace Brickvale::Testing
