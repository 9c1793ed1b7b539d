#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/analytics/AnalyticsTypes.h"

struct sqlite3;

namespace Sdk {

// The analytics events, user properties and attributed ad revenue of every
// session, in one SQLite file (WAL, so a report can read while the game writes).
class AnalyticsStore {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Null with a message in `error` when the file cannot be opened or is not
    // an analytics store; the file is then left as it was.
    static std::unique_ptr<AnalyticsStore> Open(const std::filesystem::path& file, Mode mode, std::string& error);
    ~AnalyticsStore();
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    bool AppendEvent(std::string_view time, std::string_view session, std::string_view user, std::string_view name,
                     std::span<const EventParameter> params);
    bool SetUserProperty(std::string_view time, std::string_view name, std::string_view value);
    bool AppendAdRevenue(const AdRevenueRecord& record);

    // Oldest first; all events, or those with the given name.
    std::vector<StoredEvent> Events(std::optional<std::string_view> name = std::nullopt) const;
    // Per event name, most frequent first.
    std::vector<EventCount> CountByName(std::optional<std::string_view> name = std::nullopt) const;
    std::vector<StoredUserProperty> UserProperties() const;
    std::vector<AdRevenueRecord> AdRevenue() const;

    const std::string& LastError() const { return _lastError; }
    const std::filesystem::path& File() const { return _file; }

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    using Connection = std::unique_ptr<sqlite3, Closer>;
    AnalyticsStore(Connection db, std::filesystem::path file) : _db(std::move(db)), _file(std::move(file)) {}
    bool CreateSchema(std::string& error);

    Connection _db;
    std::filesystem::path _file;
    mutable std::string _lastError;
};

}  // namespace Sdk
