/*
 * Stamps events and user properties with the current time and passes them to an AnalyticsStore;
 * events also carry the session id made at construction and the user id set at that moment. The
 * constructor opens the store. If that fails, the object still works, but events and properties
 * are dropped and dependency checks report UnavailableStore. Checks queue up in
 * CheckAndFixDependencies until the next BeginFrame answers them.
 */
#include "sdk/analytics/AnalyticsService.h"

#include <random>

#include "engine/core/Log.h"
#include "sdk/common/Clock.h"

namespace Sdk {
namespace {
std::string NewSessionId() {
    std::random_device rd;
    std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // The low four bits of each draw pick one digit, so 16 digits carry 64 bits.
    for (int i = 0; i < 16; ++i) id += kHex[gen() & 15u];
    return id;
}
}  // namespace

AnalyticsService::AnalyticsService(std::filesystem::path storeFile) : _session(NewSessionId()) {
    _store = AnalyticsStore::Open(storeFile, AnalyticsStore::Mode::ReadWrite, _storeError);
    if (!_store) Engine::Log::error("Analytics: {}", _storeError);
}

AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    if (done) _pendingChecks.push_back(std::move(done));
}

void AnalyticsService::BeginFrame() {
    if (_pendingChecks.empty()) return;
    // The list is moved out first so a callback may queue another check: it joins the emptied
    // member and waits for the next frame, rather than growing the vector being looped over.
    auto checks = std::move(_pendingChecks);
    _pendingChecks.clear();
    const auto status = _store ? DependencyStatus::Available : DependencyStatus::UnavailableStore;
    for (auto& done : checks) done(status);
}

void AnalyticsService::SetUserId(std::string_view userId) {
    _userId = std::string(userId);
}

void AnalyticsService::LogEvent(std::string_view name, std::span<const EventParameter> params) {
    if (name.empty()) {
        Engine::Log::warn("Analytics: an event without a name is dropped");
        return;
    }
    if (!_store) return;
    if (!_store->AppendEvent(FormatUtc(WallClock::now()), _session, _userId, name, params) && !_reportedWriteFailure) {
        // Once per session: a full disk should not flood the log.
        _reportedWriteFailure = true;
        Engine::Log::error("Analytics: cannot store event {}: {}", name, _store->LastError());
    }
}

void AnalyticsService::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    if (!_store || name.empty()) return;
    if (!_store->SetUserProperty(FormatUtc(WallClock::now()), name, value)) {
        Engine::Log::error("Analytics: cannot store user property {}: {}", name, _store->LastError());
    }
}

}  // namespace Sdk
