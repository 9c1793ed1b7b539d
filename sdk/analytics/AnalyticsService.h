#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"
#include "sdk/analytics/AnalyticsStore.h"

namespace Sdk {

enum class DependencyStatus { Available, UnavailableStore };

// The analytics service of the game: events with string parameters and user
// properties, kept in the analytics store of the data folder.
class AnalyticsService : public Engine::Service {
public:
    explicit AnalyticsService(std::filesystem::path storeFile);
    ~AnalyticsService() override;

    // Completes on a later frame, on the main thread.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);

    void SetUserId(std::string_view userId);
    void LogEvent(std::string_view name, std::span<const EventParameter> params);
    void LogEvent(std::string_view name);
    void SetUserProperty(std::string_view name, std::string_view value);

    void BeginFrame() override;

    const std::string& SessionId() const { return _session; }
    const std::string& UserId() const { return _userId; }
    // Null when the store could not be opened (see StoreError).
    AnalyticsStore* Store() { return _store.get(); }
    const std::string& StoreError() const { return _storeError; }

private:
    std::unique_ptr<AnalyticsStore> _store;
    std::string _storeError;
    std::string _session;
    std::string _userId;
    std::vector<std::function<void(DependencyStatus)>> _pendingChecks;
    bool _reportedWriteFailure = false;
};

}  // namespace Sdk
