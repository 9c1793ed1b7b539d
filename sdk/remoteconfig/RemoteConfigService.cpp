/*
 * Loads configuration from a URL or a file on a worker thread and serves it to the main thread.
 * FetchAsync starts the worker, which leaves its result in a shared Exchange; BeginFrame picks it
 * up, and Finish records the outcome and runs the waiting callbacks. Fetched values stay apart
 * until Activate copies them into the active set, which GetValue consults before the defaults.
 * Only the Exchange is locked, so the service's methods must all be called from one thread.
 */
#include "sdk/remoteconfig/RemoteConfigService.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "sdk/remoteconfig/HttpClient.h"

namespace Sdk {
namespace {

bool IsUrl(std::string_view source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

// A flat JSON object; every value becomes the text the typed reads parse.
bool ParseDocument(const std::string& text, std::map<std::string, std::string>& values, std::string& error) {
    // With exceptions turned off, bad JSON yields a discarded value, which is checked next.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "not a JSON object of keys to values";
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            values[key] = value.get<bool>() ? "true" : "false";
        } else if (value.is_number()) {
            values[key] = value.dump();
        } else {
            error = "the value of \"" + key + "\" is neither a number, a string nor a boolean";
            return false;
        }
    }
    return true;
}

}  // namespace

RemoteConfigService::RemoteConfigService(RemoteConfigSettings settings) : _settings(std::move(settings)) {}

RemoteConfigService::~RemoteConfigService() {
    // A fetch ends within its timeout, so this wait is bounded.
    if (_worker && _worker->joinable()) _worker->join();
}

void RemoteConfigService::SetDefaults(const std::map<std::string, ConfigDefault>& defaults) {
    _defaults.clear();
    for (const auto& [key, value] : defaults) _defaults[key] = ConfigValue::TextOf(value);
}

ConfigValue RemoteConfigService::GetValue(std::string_view key) const {
    if (auto it = _active.find(key); it != _active.end()) return {it->second, ConfigValue::Source::Remote};
    if (auto it = _defaults.find(key); it != _defaults.end()) return {it->second, ConfigValue::Source::Default};
    return {};
}

void RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration, FetchDone done) {
    const auto now = WallClock::now();
    // A zero FetchTime means no fetch has succeeded yet, and a zero expiration skips the cache.
    // With 3600 s, a call 1800 s after the last success is answered without fetching.
    if (cacheExpiration.count() > 0 && _info.FetchTime.time_since_epoch().count() != 0 &&
        now < _info.FetchTime + cacheExpiration) {
        // Queued for BeginFrame, so the callback does not run inside FetchAsync.
        _immediate.emplace_back(std::move(done), FetchOutcome{});
        return;
    }
    if (_info.LastFailureReason == FetchFailureReason::Throttled && now < _info.ThrottledEndTime && !_worker) {
        _info.LastStatus = LastFetchStatus::Failure;
        _immediate.emplace_back(std::move(done), FetchOutcome{false, true, "fetch throttled"});
        return;
    }
    if (done) _waiting.push_back(std::move(done));
    if (_worker) return;  // joins the fetch under way
    _info.LastStatus = LastFetchStatus::Pending;
    _canceled = false;
    _exchange = std::make_shared<Exchange>();
    // The worker holds its own copy of the settings and a share of the Exchange and never touches
    // the service, so BeginFrame may detach it. The lock covers only the hand-over, not the
    // download.
    _worker.emplace([exchange = _exchange, settings = _settings] {
        FetchResult result = Retrieve(settings);
        std::lock_guard lock(exchange->Mutex);
        exchange->Result = std::move(result);
    });
}

void RemoteConfigService::CancelFetch() {
    // Only marks the fetch; BeginFrame answers the callbacks.
    if (_worker) _canceled = true;
}

RemoteConfigService::FetchResult RemoteConfigService::Retrieve(const RemoteConfigSettings& settings) {
    FetchResult result;
    std::string text;
    if (settings.Source.empty()) {
        result.Error = "no remote-configuration source is set";
        return result;
    }
    if (IsUrl(settings.Source)) {
        const HttpResponse response = HttpGet(settings.Source, settings.Timeout);
        if (!response.Received) {
            result.Error = response.Error;
            return result;
        }
        if (response.Status == 429 || response.Status == 503) {
            result.Throttled = true;
            result.RetryAfter = settings.DefaultThrottle;
            if (auto it = response.Headers.find("retry-after"); it != response.Headers.end()) {
                long seconds = 0;
                const auto& v = it->second;
                // The seconds form, such as "120", is used; a date does not parse and leaves the
                // default in place.
                if (std::from_chars(v.data(), v.data() + v.size(), seconds).ec == std::errc() && seconds >= 0) {
                    result.RetryAfter = std::chrono::seconds(seconds);
                }
            }
            result.Error = "throttled by the server (HTTP " + std::to_string(response.Status) + ")";
            return result;
        }
        if (response.Status != 200) {
            result.Error = "HTTP " + std::to_string(response.Status);
            return result;
        }
        text = response.Body;
    } else {
        std::ifstream in(settings.Source, std::ios::binary);
        if (!in) {
            result.Error = "cannot read " + settings.Source;
            return result;
        }
        std::ostringstream content;
        content << in.rdbuf();
        text = content.str();
    }
    std::string why;
    if (!ParseDocument(text, result.Values, why)) {
        result.Error = settings.Source + ": " + why;
        // ParseDocument may have stored some keys before it met the bad one; a failed result
        // carries none.
        result.Values.clear();
        return result;
    }
    result.Ok = true;
    return result;
}

void RemoteConfigService::BeginFrame() {
    if (!_immediate.empty()) {
        // Moved out first, because a callback that calls FetchAsync may add to _immediate while
        // this loop runs.
        auto ready = std::move(_immediate);
        _immediate.clear();
        for (auto& [done, outcome] : ready) {
            if (done) done(outcome);
        }
    }
    if (!_worker) return;
    std::optional<FetchResult> result;
    {
        std::lock_guard lock(_exchange->Mutex);
        result = std::move(_exchange->Result);
    }
    if (!result && !_canceled) return;
    if (result) {
        // The result is already stored, so this join is brief.
        _worker->join();
    } else {
        // Cancelled while the worker still runs: answer now, let it end alone.
        _worker->detach();
    }
    // Cleared before Finish, so that a callback can start a new fetch.
    _worker.reset();
    _exchange.reset();
    Finish(result.value_or(FetchResult{}), _canceled);
}

void RemoteConfigService::Finish(const FetchResult& result, bool canceled) {
    // A cancel drops the result even if it has arrived.
    if (canceled) {
        _info.LastStatus = LastFetchStatus::Failure;
        _info.LastFailureReason = FetchFailureReason::Error;
        CompleteWith({true, false, "fetch canceled"});
        return;
    }
    if (result.Ok) {
        _fetched.clear();
        for (const auto& [key, value] : result.Values) _fetched[key] = value;
        _fetchedPending = true;
        _info.LastStatus = LastFetchStatus::Success;
        // Replaces an earlier Throttled, which FetchAsync tests.
        _info.LastFailureReason = FetchFailureReason::Invalid;
        // Set on success only, so a failed fetch does not start a cache period.
        _info.FetchTime = WallClock::now();
        CompleteWith({});
        return;
    }
    Engine::Log::warn("Remote config: fetch failed: {}", result.Error);
    _info.LastStatus = LastFetchStatus::Failure;
    if (result.Throttled) {
        _info.LastFailureReason = FetchFailureReason::Throttled;
        _info.ThrottledEndTime = WallClock::now() + result.RetryAfter;
    } else {
        _info.LastFailureReason = FetchFailureReason::Error;
    }
    CompleteWith({false, true, result.Error});
}

void RemoteConfigService::CompleteWith(const FetchOutcome& outcome) {
    // The status fields are already up to date here, and the list is emptied first so that a fetch
    // begun by a callback keeps its own waiters.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& done : waiting) {
        if (done) done(outcome);
    }
}

// True only when the new values differ from the active ones; false as well when no fetch has
// succeeded since the last call.
bool RemoteConfigService::Activate() {
    if (!_fetchedPending) return false;
    _fetchedPending = false;
    // Sizes are compared first because std::equal gets no end for _fetched and would run past a
    // shorter one.
    const bool changed =
        _active.size() != _fetched.size() || !std::equal(_active.begin(), _active.end(), _fetched.begin());
    _active = _fetched;
    return changed;
}

}  // namespace Sdk
