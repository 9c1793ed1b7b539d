/*
 * Passes game events and user properties on to the analytics SDK from one registered component.
 * Awake claims the shared instance, Start asks the SDK to check its dependencies, and a good
 * answer sets the flag that LogEvent tests. LogEvent then fills propertyInfo, and Send turns it
 * into one SDK call with the two parameter vectors as scratch space. The service is looked up
 * again for each call, and a null result drops that call.
 */
#include "game/services/analytics/TrackerController.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "sdk/analytics/AnalyticsService.h"

namespace Analytics {

Sdk::AnalyticsService* TrackerController::Service() const {
    return GetRuntime().Services().Get<Sdk::AnalyticsService>();
}

void TrackerController::Awake() {
    if (s_instance && s_instance != this) {
        // Start reads this flag and leaves early, so a surplus copy never asks for the dependency
        // check.
        _duplicate = true;
        GetScene().Destroy(GetGameObject());
        return;
    }
    s_instance = this;
    parameterName.clear();
    parameterValue.clear();
    if (auto* analytics = Service()) {
        if (auto* platform = GetRuntime().Services().Get<Engine::Platform>())
            analytics->SetUserId(platform->DeviceId());
    }
    GetRuntime().Scenes().DontDestroyOnLoad(GetGameObject());
}

void TrackerController::Start() {
    if (_duplicate) return;
    auto* analytics = Service();
    if (!analytics) {
        Engine::Log::error("Analytics: no analytics service, events stay off");
        return;
    }
    // The tracker outlives no runtime, but it may be destroyed before the check ends.
    std::weak_ptr<bool> alive = _alive;
    analytics->CheckAndFixDependencies([this, alive](Sdk::DependencyStatus status) {
        // This test must come before any use of the captured pointer, which dangles once the
        // tracker is gone.
        if (alive.expired()) return;
        if (status == Sdk::DependencyStatus::Available) {
            _isReady = true;
        } else {
            Engine::Log::error("Could not resolve all analytics dependencies: {}",
                               status == Sdk::DependencyStatus::UnavailableStore ? "UnavailableStore" : "Unknown");
        }
    });
}

void TrackerController::OnDestroy() {
    _alive.reset();
    // A surplus copy is destroyed too, and it must not unregister the tracker that holds the slot.
    if (s_instance == this) s_instance = nullptr;
}

// The first kept value names the event and the later ones become its parameters: values "build",
// "3" and "NONE" give event "build" with one parameter, "3".
void TrackerController::Send() {
    _sending = true;
    parameterName.clear();
    parameterValue.clear();
    for (const auto& property : propertyInfo) {
        if (!property.Text || *property.Text == _null) continue;
        parameterName.emplace_back(property.Name);
        parameterValue.push_back(*property.Text);
    }
    if (!parameterValue.empty()) {
        std::vector<Sdk::EventParameter> params;
        for (std::size_t i = 1; i < parameterName.size(); ++i) params.push_back({parameterName[i], parameterValue[i]});
        if (auto* analytics = Service()) analytics->LogEvent(parameterValue[0], params);
    }
    _sending = false;
}

void TrackerController::SetUserProperty(const std::string& name, const std::string& value) {
    if (auto* analytics = Service()) analytics->SetUserProperty(name, value);
}

void TrackerController::LogEventML(std::string_view name) {
    if (auto* analytics = Service()) analytics->LogEvent(name);
}

}  // namespace Analytics
