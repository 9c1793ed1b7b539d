#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Service.h"
#include "sdk/common/Clock.h"
#include "sdk/remoteconfig/ConfigValue.h"

namespace Sdk {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };  // Invalid: no failure

struct ConfigInfo {
    WallClock::time_point FetchTime{};  // of the last successful fetch
    LastFetchStatus LastStatus = LastFetchStatus::Success;
    FetchFailureReason LastFailureReason = FetchFailureReason::Invalid;
    WallClock::time_point ThrottledEndTime{};
};

// How a fetch ended, as a task would report it.
struct FetchOutcome {
    bool IsCanceled = false;
    bool IsFaulted = false;
    std::string Error;
};

struct RemoteConfigSettings {
    // A JSON object of keys to values: a file path, or an http:// or https:// URL.
    std::string Source;
    std::chrono::milliseconds Timeout{5000};
    // Used when a throttling server names no Retry-After.
    std::chrono::seconds DefaultThrottle{60};
};

// Remote tuning values: defaults set by the game, a fetched set that becomes
// active when asked, typed reads. Fetches run on a worker thread with a
// timeout; their completion is delivered on the main thread.
class RemoteConfigService : public Engine::Service {
public:
    using FetchDone = std::function<void(const FetchOutcome&)>;

    explicit RemoteConfigService(RemoteConfigSettings settings);
    ~RemoteConfigService() override;

    void SetDefaults(const std::map<std::string, ConfigDefault>& defaults);
    // A cache younger than the expiration answers at once without a fetch.
    void FetchAsync(std::chrono::seconds cacheExpiration, FetchDone done);
    // Ends a pending fetch as cancelled; what it brings back is dropped.
    void CancelFetch();
    // Makes the last fetched values the active ones; false if there were none new.
    bool Activate();

    [[nodiscard]] ConfigValue GetValue(std::string_view key) const;
    [[nodiscard]] const ConfigInfo& Info() const { return _info; }
    [[nodiscard]] bool FetchPending() const { return _worker.has_value(); }
    const RemoteConfigSettings& Settings() const { return _settings; }
    void SetSource(std::string source) { _settings.Source = std::move(source); }

    void BeginFrame() override;

private:
    struct FetchResult {
        bool Ok = false;
        bool Throttled = false;
        std::chrono::seconds RetryAfter{0};
        std::map<std::string, std::string> Values;
        std::string Error;
    };
    static FetchResult Retrieve(const RemoteConfigSettings& settings);
    void Finish(const FetchResult& result, bool canceled);
    void CompleteWith(const FetchOutcome& outcome);

    RemoteConfigSettings _settings;
    std::map<std::string, std::string, std::less<>> _defaults;
    std::map<std::string, std::string, std::less<>> _active;
    std::map<std::string, std::string, std::less<>> _fetched;
    bool _fetchedPending = false;
    ConfigInfo _info;
    std::vector<FetchDone> _waiting;

    // Shared with the worker, so a cancelled fetch can finish after we are gone.
    struct Exchange {
        std::mutex Mutex;
        std::optional<FetchResult> Result;
    };
    std::optional<std::thread> _worker;
    std::shared_ptr<Exchange> _exchange;
    bool _canceled = false;
    std::vector<std::pair<FetchDone, FetchOutcome>> _immediate;  // answered from cache or throttle
};

}  // namespace Sdk
