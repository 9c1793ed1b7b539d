/*
 * Keeps events, user properties and ad revenue in three SQLite tables. Open yields a store only
 * after the file has passed a check: read-write mode creates or confirms the schema, read-only
 * mode probes the events table. From then on each method prepares its own statement, binds values,
 * steps it and finalizes it on return. Writers return false on failure and readers return an empty
 * list when their statement cannot be prepared, with the SQLite message left in _lastError; a
 * later success does not clear it.
 */
#include "sdk/analytics/AnalyticsStore.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

namespace Sdk {
namespace {

constexpr int kSchemaVersion = 1;

// Statements have to be finalized before their connection closes, because sqlite3_close refuses a
// connection that still has some. Keeping each one local to a method ensures that.
struct StatementCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Returns null and fills `error` on failure; on success `error` is untouched, which Open relies on
// to tell a failed prepare from a failed step. The length is passed along, so the view needs no
// terminator.
Statement Prepare(sqlite3* db, std::string_view sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

// SQLITE_TRANSIENT makes SQLite copy the text during the call. AppendEvent needs this: the string
// from EncodeParams is gone before the statement is stepped. Parameter indexes start at 1, while
// the column indexes of ColumnText start at 0.
void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = sqlite3_column_text(s, column);
    // The byte count is asked for after the text, so it measures the UTF-8 form just fetched, and
    // text containing a zero byte keeps its full length. A NULL column becomes an empty string.
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

// Parameters keep their order and may repeat a name, so they are stored as a
// JSON array of [name, value] pairs.
std::string EncodeParams(std::span<const EventParameter> params) {
    // Starting from an explicit array makes an event without parameters store "[]" rather than
    // "null". Two parameters named level, with values 3 and 4, give [["level","3"],["level","4"]].
    nlohmann::json array = nlohmann::json::array();
    for (const auto& p : params) array.push_back({p.Name, p.Value});
    return array.dump();
}

std::vector<EventParameter> DecodeParams(const std::string& text) {
    std::vector<EventParameter> out;
    // With exceptions turned off, malformed text parses to a discarded value that is not an array,
    // so the result is empty. Odd entries are skipped one by one: [["a","1"],["b",2]] yields only
    // a = 1.
    const auto array = nlohmann::json::parse(text, nullptr, false);
    if (!array.is_array()) return out;
    for (const auto& pair : array) {
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
            out.push_back({pair[0].get<std::string>(), pair[1].get<std::string>()});
        }
    }
    return out;
}

bool Execute(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : sqlite3_errmsg(db);
        // sqlite3_exec allocates the message, so it is released here once copied; freeing null
        // does nothing.
        sqlite3_free(message);
        return false;
    }
    return true;
}

}  // namespace

void AnalyticsStore::Closer::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

std::unique_ptr<AnalyticsStore> AnalyticsStore::Open(const std::filesystem::path& file, Mode mode, std::string& error) {
    if (mode == Mode::ReadOnly && !std::filesystem::exists(file)) {
        error = "no analytics store at " + file.string();
        return nullptr;
    }
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &raw, flags, nullptr);
    // Takes ownership before the result is checked, since SQLite usually hands back a handle even
    // when opening fails, and that handle must be closed too. It is null only when memory ran out.
    Connection db(raw);
    if (rc != SQLITE_OK) {
        error = "cannot open analytics store " + file.string() + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory");
        return nullptr;
    }
    // When another connection holds a lock, SQLite retries for up to 2000 ms before reporting
    // busy. Set this early so it also covers the schema work below.
    sqlite3_busy_timeout(db.get(), 2000);
    std::unique_ptr<AnalyticsStore> store(new AnalyticsStore(std::move(db), file));
    std::string why;
    if (mode == Mode::ReadWrite) {
        if (!store->CreateSchema(why)) {
            error = "cannot use analytics store " + file.string() + ": " + why;
            return nullptr;
        }
    } else {
        // Opening does not read the file, so a file of another kind is noticed only by a query.
        // count(*) gives one row even for an empty table, so anything else means failure. `why` is
        // filled if the prepare failed; if the step failed it is empty and the connection has the
        // message.
        Statement check = Prepare(store->_db.get(), "SELECT count(*) FROM events", why);
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
            error =
                file.string() + " is not an analytics store: " + (why.empty() ? sqlite3_errmsg(store->_db.get()) : why);
            return nullptr;
        }
    }
    return store;
}

AnalyticsStore::~AnalyticsStore() = default;

bool AnalyticsStore::CreateSchema(std::string& error) {
    // Reading the version first fails cleanly on a file that is not SQLite.
    Statement version = Prepare(_db.get(), "PRAGMA user_version", error);
    if (!version) return false;
    if (sqlite3_step(version.get()) != SQLITE_ROW) {
        error = sqlite3_errmsg(_db.get());
        return false;
    }
    const int found = sqlite3_column_int(version.get(), 0);
    version.reset();
    // A new file reads 0, so 0 and 1 go on to the statements below, which leave existing tables
    // alone; 2 is refused before anything is written.
    if (found > kSchemaVersion) {
        error = "written by a newer version (schema " + std::to_string(found) + ")";
        return false;
    }
    if (!Execute(_db.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error)) return false;
    // One transaction: each statement on its own would write and sync the file again.
    const bool created = Execute(_db.get(),
                   "BEGIN;"
                   "CREATE TABLE IF NOT EXISTS events ("
                   " id INTEGER PRIMARY KEY, time TEXT NOT NULL, session TEXT NOT NULL, user TEXT NOT NULL,"
                   " name TEXT NOT NULL, params TEXT NOT NULL);"
                   "CREATE INDEX IF NOT EXISTS events_by_name ON events(name);"
                   "CREATE TABLE IF NOT EXISTS user_properties ("
                   " name TEXT PRIMARY KEY, value TEXT NOT NULL, time TEXT NOT NULL);"
                   "CREATE TABLE IF NOT EXISTS ad_revenue ("
                   " id INTEGER PRIMARY KEY, time TEXT NOT NULL, source TEXT NOT NULL, revenue REAL NOT NULL,"
                   " currency TEXT NOT NULL, network TEXT NOT NULL, ad_unit TEXT NOT NULL, placement TEXT NOT NULL);"
                   "PRAGMA user_version = 1;"
                   "COMMIT;",
                   error);
    // sqlite3_exec stops at the first failing statement, which can leave the transaction from
    // BEGIN open. Autocommit is off only in that case; some errors make SQLite roll back by
    // itself, and a second ROLLBACK would then fail.
    if (!created && !sqlite3_get_autocommit(_db.get())) sqlite3_exec(_db.get(), "ROLLBACK;", nullptr, nullptr, nullptr);
    return created;
}

bool AnalyticsStore::AppendEvent(std::string_view time, std::string_view session, std::string_view user,
                                 std::string_view name, std::span<const EventParameter> params) {
    Statement s = Prepare(
        _db.get(), "INSERT INTO events (time, session, user, name, params) VALUES (?1, ?2, ?3, ?4, ?5)", _lastError);
    if (!s) return false;
    BindText(s.get(), 1, time);
    BindText(s.get(), 2, session);
    BindText(s.get(), 3, user);
    BindText(s.get(), 4, name);
    BindText(s.get(), 5, EncodeParams(params));
    // An INSERT returns no rows, so success is SQLITE_DONE, not SQLITE_ROW. The id is left out of
    // the statement and SQLite assigns it.
    if (sqlite3_step(s.get()) != SQLITE_DONE) {
        _lastError = sqlite3_errmsg(_db.get());
        return false;
    }
    return true;
}

bool AnalyticsStore::SetUserProperty(std::string_view time, std::string_view name, std::string_view value) {
    // One row per name: setting "level" to 3 and then to 4 leaves a single row with 4 and the
    // later time. `excluded` is the row that could not be inserted.
    Statement s = Prepare(_db.get(),
                          "INSERT INTO user_properties (name, value, time) VALUES (?1, ?2, ?3)"
                          " ON CONFLICT(name) DO UPDATE SET value = excluded.value, time = excluded.time",
                          _lastError);
    if (!s) return false;
    BindText(s.get(), 1, name);
    BindText(s.get(), 2, value);
    BindText(s.get(), 3, time);
    if (sqlite3_step(s.get()) != SQLITE_DONE) {
        _lastError = sqlite3_errmsg(_db.get());
        return false;
    }
    return true;
}

// The bind numbers follow the column list of the INSERT, so a new column needs a change in both,
// and in AdRevenue.
bool AnalyticsStore::AppendAdRevenue(const AdRevenueRecord& r) {
    Statement s = Prepare(_db.get(),
                          "INSERT INTO ad_revenue (time, source, revenue, currency, network, ad_unit, placement)"
                          " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                          _lastError);
    if (!s) return false;
    BindText(s.get(), 1, r.Time);
    BindText(s.get(), 2, r.Source);
    sqlite3_bind_double(s.get(), 3, r.Revenue);
    BindText(s.get(), 4, r.Currency);
    BindText(s.get(), 5, r.Network);
    BindText(s.get(), 6, r.AdUnit);
    BindText(s.get(), 7, r.Placement);
    if (sqlite3_step(s.get()) != SQLITE_DONE) {
        _lastError = sqlite3_errmsg(_db.get());
        return false;
    }
    return true;
}

std::vector<StoredEvent> AnalyticsStore::Events(std::optional<std::string_view> name) const {
    std::vector<StoredEvent> out;
    Statement s = Prepare(_db.get(),
                          name ? "SELECT id, time, session, user, name, params FROM events WHERE name = ?1 ORDER BY id"
                               : "SELECT id, time, session, user, name, params FROM events ORDER BY id",
                          _lastError);
    if (!s) return out;
    // Only the filtered query has a ?1 to bind. An empty name still counts as a filter; only
    // nullopt selects every event.
    if (name) BindText(s.get(), 1, *name);
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        StoredEvent e;
        e.Id = sqlite3_column_int64(s.get(), 0);
        e.Time = ColumnText(s.get(), 1);
        e.Session = ColumnText(s.get(), 2);
        e.User = ColumnText(s.get(), 3);
        e.Name = ColumnText(s.get(), 4);
        e.Params = DecodeParams(ColumnText(s.get(), 5));
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<EventCount> AnalyticsStore::CountByName(std::optional<std::string_view> name) const {
    std::vector<EventCount> out;
    // Ties are sorted by name: win 5, jump 5, start 2 come out as jump, win, start. With a filter
    // that matches nothing, GROUP BY gives no row, so the list is empty rather than holding a zero
    // count.
    Statement s = Prepare(_db.get(),
                          name ? "SELECT name, count(*) FROM events WHERE name = ?1 GROUP BY name"
                               : "SELECT name, count(*) AS n FROM events GROUP BY name ORDER BY n DESC, name",
                          _lastError);
    if (!s) return out;
    if (name) BindText(s.get(), 1, *name);
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        out.push_back({ColumnText(s.get(), 0), sqlite3_column_int64(s.get(), 1)});
    }
    return out;
}

std::vector<StoredUserProperty> AnalyticsStore::UserProperties() const {
    std::vector<StoredUserProperty> out;
    Statement s = Prepare(_db.get(), "SELECT name, value, time FROM user_properties ORDER BY name", _lastError);
    if (!s) return out;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        // The braces fill StoredUserProperty by position, so the SELECT order has to match the
        // order of its fields.
        out.push_back({ColumnText(s.get(), 0), ColumnText(s.get(), 1), ColumnText(s.get(), 2)});
    }
    return out;
}

std::vector<AdRevenueRecord> AnalyticsStore::AdRevenue() const {
    std::vector<AdRevenueRecord> out;
    // Time is selected last here although the INSERT puts it first; the column indexes below
    // follow this SELECT.
    Statement s = Prepare(
        _db.get(), "SELECT source, revenue, currency, network, ad_unit, placement, time FROM ad_revenue ORDER BY id",
        _lastError);
    if (!s) return out;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        AdRevenueRecord r;
        r.Source = ColumnText(s.get(), 0);
        r.Revenue = sqlite3_column_double(s.get(), 1);
        r.Currency = ColumnText(s.get(), 2);
        r.Network = ColumnText(s.get(), 3);
        r.AdUnit = ColumnText(s.get(), 4);
        r.Placement = ColumnText(s.get(), 5);
        r.Time = ColumnText(s.get(), 6);
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace Sdk
