/*
 * Gives service tests a captured log and a running set of game services to drive frame by frame.
 * ServiceLogCapture hooks a ring buffer into the default spdlog logger for its lifetime and
 * answers queries from that buffer. ServiceRig builds a runtime, registers the services, then puts
 * the chosen components on the active scene; a test advances it with Frames or Seconds and reads
 * recorded events back from the analytics store. To catch lines logged while the rig is built,
 * create the capture first.
 */
#pragma once
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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
#include "tests/support/TempDir.h"

namespace Sdk {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// EventParameter. A failed check then prints level="3" instead of raw bytes.
inline void PrintTo(const EventParameter& p, std::ostream* out) { *out << p.Name << "=\"" << p.Value << "\""; }
}  // namespace Sdk

namespace Brickvale::Testing {

// The lines the game logs while it lives, through the real logger. Named
// apart from tests/support's LogCapture: one program links both.
class ServiceLogCapture {
public:
    ServiceLogCapture() : _sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096)) {
        _sink->set_pattern("%v");
        spdlog::default_logger()->sinks().push_back(_sink);
        // The test main keeps only warnings; these checks read info lines.
        _previousLevel = spdlog::get_level();
        // The old level is read before this call, because the destructor puts back whatever was
        // stored.
        spdlog::set_level(spdlog::level::info);
    }
    ~ServiceLogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
        spdlog::set_level(_previousLevel);
    }
    // A copy would share the sink, and its destructor would detach it from the logger and reset
    // the level while the original still listens.
    ServiceLogCapture(const ServiceLogCapture&) = delete;
    ServiceLogCapture& operator=(const ServiceLogCapture&) = delete;

    std::vector<std::string> Lines() const {
        auto lines = _sink->last_formatted();
        // Formatted text carries the line ending; without trimming it, Count could not match a
        // whole line.
        for (auto& line : lines) {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        }
        return lines;
    }
    // Lines that start with the given text.
    std::vector<std::string> StartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : Lines()) {
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        }
        return out;
    }
    int Count(const std::string& line) const {
        const auto lines = Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool Has(const std::string& line) const { return Count(line) > 0; }
    void Clear() {
        // The buffer is emptied by swapping in a fresh sink. The member must change along with the
        // logger's list, since the destructor finds the sink by that pointer.
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
        _sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096);
        _sink->set_pattern("%v");
        sinks.push_back(_sink);
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> _sink;
    spdlog::level::level_enum _previousLevel = spdlog::level::info;
};

struct RigOptions {
    // The lambda runs at once, so default options get these four values and keep the network's own
    // defaults for the rest.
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
        settings = &runtime->Services().Add<ServiceSettings>();
        settings->Ads = {std::string(86, 'k'), "1111111111111111", "2222222222222222", "3333333333333333",
                         "Brickvale Mediation", "brickvale_house_ads"};
        settings->Network = options.Network;
        analytics = &runtime->Services().Add<Sdk::AnalyticsService>(dir.Path() / "analytics.sqlite");
        Sdk::RemoteConfigSettings remoteSettings;
        remoteSettings.Source = options.RemoteConfigSource;
        remoteSettings.Timeout = std::chrono::milliseconds(2000);
        remote = &runtime->Services().Add<Sdk::RemoteConfigService>(remoteSettings);
        network = &runtime->Services().Add<Sdk::AdNetwork>(runtime->GetTime(), options.Network);
        // Components come last, once the services and their settings are in place. One that is
        // switched off leaves its pointer null.
        auto& scene = runtime->ActiveScene();
        if (options.Tracker) tracker = &scene.CreateObject("TrackerController").AddComponent<Analytics::TrackerController>();
        if (options.Ads) ads = &scene.CreateObject("AdManager").AddComponent<AdManager>();
        if (options.RemoteConfig) {
            remoteConfig = &scene.CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
        }
    }
    ~ServiceRig() {
        // The scene's components go before the statics are reset, so nothing they change there
        // while shutting down reaches the next rig.
        runtime.reset();
        RemoteConfigControl::RestoreDefaults();
    }

    void Frames(int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i) runtime->Frame(dt);
    }
    // Rounds to the nearest frame count. 0.05f is slightly above 0.05, so 3.0 / 0.05f is just
    // under 60 and plain truncation would run 59 frames.
    void Seconds(double seconds, float dt = 0.05f) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

    std::vector<Sdk::StoredEvent> Events(const std::string& name) const { return analytics->Store()->Events(name); }
    std::vector<Sdk::StoredEvent> AllEvents() const { return analytics->Store()->Events(); }

    // Declared before the runtime and so destroyed after it: the folder outlasts the analytics
    // store kept in it.
    TempDir dir;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::DevicePlatform* platform = nullptr;
    ServiceSettings* settings = nullptr;
    Sdk::AnalyticsService* analytics = nullptr;
    Sdk::RemoteConfigService* remote = nullptr;
    Sdk::AdNetwork* network = nullptr;
    Analytics::TrackerController* tracker = nullptr;
    AdManager* ads = nullptr;
    RemoteConfigControl* remoteConfig = nullptr;
};

// A missing parameter gives a marker text, which tells it apart from an empty value. With repeated
// names the first one counts.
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
