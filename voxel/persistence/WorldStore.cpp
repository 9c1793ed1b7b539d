/*
 * Keeps a world's chunks and named records in one SQLite file, with one writer connection and a
 * reader connection per thread. Open tells a damaged file, which is moved aside and replaced, from
 * one that is merely unavailable, which is left in place. Save compresses the chunks and commits
 * them with the records in one transaction, reopening the writer first if there is none. Load goes
 * through the calling thread's reader and DecodeChunk. The counter _saveTurns links the two sides:
 * it lets a failed read tell the store's own commit from another program's lock.
 */
#include "voxel/persistence/WorldStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/SaveSync.h"

namespace Voxel {
namespace fs = std::filesystem;

// Owns a database handle and its prepared statements. The statements are finalized before the
// handle is closed, and those never prepared stay null, which sqlite3_finalize accepts.
struct WorldStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* load = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* record = nullptr;
    ~Connection() {
        sqlite3_finalize(load);
        sqlite3_finalize(upsert);
        sqlite3_finalize(record);
        if (db) sqlite3_close_v2(db);
    }
};

namespace {

// Only what SQLite itself calls damage is damage; every other failure (a lock,
// a full disk, a read-only file, an I/O error) leaves a file that may be whole.
enum class Verdict { Ok, Damaged, Unavailable };

// SQLite keeps the primary code in the low byte and detail above it, so an extended code has to be
// masked before it is compared: 517, a kind of busy, gives 517 & 0xff = 5, SQLITE_BUSY.
Verdict VerdictOf(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_OK || primary == SQLITE_DONE || primary == SQLITE_ROW) return Verdict::Ok;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Verdict::Damaged : Verdict::Unavailable;
}

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The result of a database step. The verdict decides what happens to the file, while rc is kept
// beside it so that a caller can still pick out a lock with IsBusy.
struct Outcome {
    Verdict verdict = Verdict::Ok;
    int rc = SQLITE_OK;
    std::string error;
    static Outcome Fail(int rc, std::string error) { return {VerdictOf(rc), rc, std::move(error)}; }
    static Outcome Damage(std::string error) { return {Verdict::Damaged, SQLITE_CORRUPT, std::move(error)}; }
};

// Runs SQL that returns no rows of interest. The message is allocated by SQLite, so it is copied
// into the outcome before it is freed.
Outcome Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return {};
    Outcome out = Outcome::Fail(sqlite3_extended_errcode(db), message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return out;
}

Outcome QuickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &check, nullptr);
    if (rc != SQLITE_OK) return Outcome::Fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
    rc = sqlite3_step(check);
    std::string verdict;
    Outcome out;
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
        if (verdict != "ok") out = Outcome::Damage("integrity check failed: " + verdict);
    } else {
        out = Outcome::Fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
    }
    sqlite3_finalize(check);
    return out;
}

// The schema version row: 0 when the table is empty.
Outcome ReadVersion(sqlite3* db, int& version) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT version FROM schema_version LIMIT 1;", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        Outcome out = Outcome::Fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
        // A database without our table is not a store of ours.
        if ((rc & 0xff) == SQLITE_ERROR) out.verdict = Verdict::Damaged;
        return out;
    }
    rc = sqlite3_step(st);
    version = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    Outcome out;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) out = Outcome::Fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return out;
}

// Checks that the file is a store of ours and creates the schema in a fresh one.
Outcome PrepareSchema(sqlite3* db, StoreJournal journal) {
    // The journal mode is set before the schema transaction, since SQLite cannot switch to or from
    // WAL inside a transaction.
    const char* mode = journal == StoreJournal::WriteAhead ? "PRAGMA journal_mode=WAL;" : "PRAGMA journal_mode=DELETE;";
    if (Outcome o = Exec(db, mode); o.verdict != Verdict::Ok) return o;
    if (Outcome o = Exec(db, "PRAGMA synchronous=NORMAL;"); o.verdict != Verdict::Ok) return o;
    // Checked before the CREATE statements, so that no tables are added to a file already found
    // damaged. A new, empty file passes.
    if (Outcome o = QuickCheck(db); o.verdict != Verdict::Ok) return o;
    if (Outcome o = Exec(db,
                         "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL);"
                         "CREATE TABLE IF NOT EXISTS chunks(x INTEGER NOT NULL, y INTEGER NOT NULL, z INTEGER NOT NULL,"
                         " data BLOB NOT NULL, PRIMARY KEY(x, y, z)) WITHOUT ROWID;"
                         "CREATE TABLE IF NOT EXISTS records(name TEXT PRIMARY KEY NOT NULL,"
                         " generation INTEGER NOT NULL, data BLOB NOT NULL);");
        o.verdict != Verdict::Ok)
        return o;
    int found = 0;
    if (Outcome o = ReadVersion(db, found); o.verdict != Verdict::Ok) return o;
    // A version of 0 means the table has no row yet, as in a store just created, so the current
    // version is written. Any other number must match exactly, or the file counts as damaged and
    // Open moves it aside.
    if (found == 0) {
        const std::string insert = "INSERT INTO schema_version(version) VALUES(" + std::to_string(WorldStore::SchemaVersion) + ");";
        return Exec(db, insert.c_str());
    }
    if (found != WorldStore::SchemaVersion) return Outcome::Damage("unknown schema version " + std::to_string(found));
    return {};
}

// A file we may only read: its checks, without creating anything.
Outcome CheckReadOnly(sqlite3* db) {
    if (Outcome o = QuickCheck(db); o.verdict != Verdict::Ok) return o;
    int found = 0;
    if (Outcome o = ReadVersion(db, found); o.verdict != Verdict::Ok) return o;
    // Here 0 fails as well: a file opened only for reading cannot be given its version row.
    if (found != WorldStore::SchemaVersion) return Outcome::Damage("unknown schema version " + std::to_string(found));
    return {};
}

// Opens a connection without SQLite's own mutex, so two threads must not use it at once; that is
// why readers are kept per thread and saves run under _saveMutex. On failure SQLite may still hand
// back a handle: its message is copied into the outcome, and the Connection closes it on return.
std::unique_ptr<WorldStore::Connection> OpenConnection(const fs::path& file, int flags, int busyMs, Outcome& outcome) {
    auto c = std::make_unique<WorldStore::Connection>();
    const int rc = sqlite3_open_v2(file.string().c_str(), &c->db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        outcome = Outcome::Fail(c->db ? sqlite3_extended_errcode(c->db) : rc, c->db ? sqlite3_errmsg(c->db) : "cannot open");
        return nullptr;
    }
    sqlite3_busy_timeout(c->db, busyMs);
    // From here on, calls on this connection return extended codes, which is why results are
    // masked with 0xff before they are compared with primary ones.
    sqlite3_extended_result_codes(c->db, 1);
    return c;
}

// A reader gets the load statement alone, so a connection to a read-only file is never asked to
// prepare writes. The && chain stops at the first failure, which keeps that statement's error as
// the connection's last one.
Outcome Prepare(WorldStore::Connection& c, bool writer) {
    auto prepare = [&](const char* sql, sqlite3_stmt** st) { return sqlite3_prepare_v2(c.db, sql, -1, st, nullptr) == SQLITE_OK; };
    const bool ok = prepare("SELECT data FROM chunks WHERE x=?1 AND y=?2 AND z=?3;", &c.load) &&
                    (!writer || (prepare("INSERT OR REPLACE INTO chunks(x, y, z, data) VALUES(?1, ?2, ?3, ?4);", &c.upsert) &&
                                 prepare("INSERT OR REPLACE INTO records(name, generation, data) VALUES(?1, ?2, ?3);", &c.record)));
    if (ok) return {};
    Outcome out = Outcome::Fail(sqlite3_extended_errcode(c.db), sqlite3_errmsg(c.db));
    if ((out.rc & 0xff) == SQLITE_ERROR) out.verdict = Verdict::Damaged;  // our tables are not there
    return out;
}

// Connects, checks or creates the schema, then prepares the statements, in that order because the
// statements need the tables. If a step fails, the connection closes on return and the outcome
// says why.
std::unique_ptr<WorldStore::Connection> OpenWriter(const fs::path& file, StoreJournal journal, int busyMs, Outcome& outcome) {
    auto c = OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyMs, outcome);
    if (!c) return nullptr;
    outcome = PrepareSchema(c->db, journal);
    if (outcome.verdict == Verdict::Ok) outcome = Prepare(*c, true);
    return outcome.verdict == Verdict::Ok ? std::move(c) : nullptr;
}

std::vector<StoredRecord> ReadRecordsWith(sqlite3* db) {
    std::vector<StoredRecord> records;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, generation, data FROM records;", -1, &st, nullptr) != SQLITE_OK) return records;
    while (sqlite3_step(st) == SQLITE_ROW) {
        StoredRecord r;
        const auto* name = sqlite3_column_text(st, 0);
        r.name = name ? reinterpret_cast<const char*>(name) : "";
        r.generation = sqlite3_column_int64(st, 1);
        // The pointer belongs to the statement and is good only until the next step, so the bytes
        // are copied at once. An empty blob comes back as null with size 0, which makes an empty
        // range.
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(st, 2));
        r.bytes.assign(data, data + sqlite3_column_bytes(st, 2));
        records.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    return records;
}

// Moves a store's file and its WAL companions together. SQLite finds the log by name, so the
// suffix is added to the new name, and a log left behind would be taken as belonging to the store
// created next. When movedTo is empty, the target is the companion's own path and the rename
// leaves it where it is; a companion that cannot be renamed is removed.
void MoveStoreAside(const fs::path& file, fs::path& movedTo) {
    movedTo = Engine::MoveAside(file);
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file;
        side += suffix;
        if (!fs::exists(side, ec)) continue;
        fs::path target = movedTo.empty() ? side : movedTo;
        if (!movedTo.empty()) target += suffix;
        fs::rename(side, target, ec);
        if (ec) fs::remove(side, ec);
    }
}

}  // namespace

fs::path WorldStore::FileFor(const fs::path& folder, const std::string& worldName) {
    // Keep readable names readable; anything else is spelled out in hex so
    // no name can reach outside the folder or collide with another.
    std::string safe;
    // The empty name and names over 64 bytes take the hex form too, whatever their characters.
    bool plain = !worldName.empty() && worldName.size() <= 64;
    for (char ch : worldName) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
        if (!ok) plain = false;
    }
    if (plain) {
        safe = worldName;
    } else {
        safe = "world-";
        char hex[3];
        // Read as unsigned so that a byte above 7f gives two digits and is not sign-extended. "My
        // World" has a space, so it becomes world-4d7920576f726c64.world.db.
        for (unsigned char ch : worldName) {
            std::snprintf(hex, sizeof hex, "%02x", ch);
            safe += hex;
        }
    }
    return folder / (safe + ".world.db");
}

// SQLite accepts the option name without its SQLITE_ prefix. A library built without WAL falls
// back to the rollback journal.
StoreJournal WorldStore::DefaultJournal() {
    return sqlite3_compileoption_used("OMIT_WAL") ? StoreJournal::Rollback : StoreJournal::WriteAhead;
}

WorldStore::WorldStore(fs::path file, StoreJournal journal) : _file(std::move(file)), _journal(journal) {}

// The readers close first, so the writer is the store's last connection; in WAL mode SQLite folds
// the log back into the file when the last connection closes.
WorldStore::~WorldStore() {
    _readers.clear();
    _writer.reset();
}

// Tries to write, then to read, and only then to replace. The result has a store with a writer, a
// store that can only be read for now, or no store; unavailable is set when the file was left in
// place but cannot be written, and movedAsideTo when it was moved.
WorldStore::OpenResult WorldStore::Open(const fs::path& file, StoreJournal journal) {
    OpenResult result;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const std::string name = file.filename().string();
    // The main thread opens the store: it never waits for another program's lock.
    Outcome outcome;
    auto store = std::unique_ptr<WorldStore>(new WorldStore(file, journal));
    store->_writer = OpenWriter(file, journal, 0, outcome);
    if (store->_writer) {
        result.store = std::move(store);
        return result;
    }
    if (outcome.verdict == Verdict::Unavailable) {
        // Perhaps it can still be read: then the saved world is shown and
        // saving is tried again at each save.
        Outcome readOutcome;
        if (auto reader = OpenConnection(file, SQLITE_OPEN_READONLY, 0, readOutcome)) {
            readOutcome = CheckReadOnly(reader->db);
            if (readOutcome.verdict == Verdict::Ok) {
                // This store has no writer yet. The reason is kept for LastSaveError, and Save
                // tries to open the writer again.
                store->_lastSaveError = outcome.error;
                result.store = std::move(store);
            }
        }
        // Moving the file needs proof of damage. If the reader too was merely locked out or
        // refused, the result has no store, but the file stays untouched.
        if (readOutcome.verdict != Verdict::Damaged) {
            result.unavailable = true;
            if (IsBusy(outcome.rc) || IsBusy(readOutcome.rc))
                result.problem = "World store " + name + " is in use by another program; the world cannot be saved";
            else
                result.problem = "World store " + name + " cannot be written (" + outcome.error + "); the world cannot be saved";
            Engine::Log::error("{}", result.problem);
            return result;
        }
        outcome = readOutcome;
    }

    result.problem = "World store " + name + " cannot be read (" + outcome.error + ")";
    MoveStoreAside(file, result.movedAsideTo);
    if (!result.movedAsideTo.empty()) result.problem += "; kept as " + result.movedAsideTo.filename().string();
    Engine::Log::error("{}", result.problem);
    // The path is normally free by now, so this creates an empty store. If the old file could not
    // be moved, the same failure comes back and result.store stays null.
    Outcome second;
    store = std::unique_ptr<WorldStore>(new WorldStore(file, journal));
    store->_writer = OpenWriter(file, journal, 0, second);
    if (store->_writer)
        result.store = std::move(store);
    else
        Engine::Log::error("A new world store cannot be created at {}: {}", file.string(), second.error);
    return result;
}

// Guarded by a mutex of its own, so asking for the error does not wait for a save in progress.
std::string WorldStore::LastSaveError() const {
    std::lock_guard lock(_errorMutex);
    return _lastSaveError;
}

// Writes all chunks and records or none of them. Returns false with the reason in LastSaveError;
// saves from several threads take turns on _saveMutex.
bool WorldStore::Save(std::span<const StoredChunk> chunks, std::span<const StoredRecord> records) {
    auto fail = [&](const std::string& what, const std::string& error) {
        Engine::Log::error("World save failed{}: {}", what, error);
        std::lock_guard lock(_errorMutex);
        _lastSaveError = error;
        return false;
    };
    std::lock_guard saving(_saveMutex);
    if (!_writer) {
        // Saving is retried: the lock may be gone, the disk freed, the file writable again.
        Outcome outcome;
        _writer = OpenWriter(_file, _journal, WriterLockWaitMs, outcome);
        if (!_writer) return fail(" (store not writable)", outcome.error);
    }
    // Compressed before the write lock is taken, so the lock is held only
    // for the writing; a chunk that cannot be compressed stops the save
    // before anything is begun.
    std::vector<std::vector<unsigned char>> blobs;
    blobs.reserve(chunks.size());
    for (const StoredChunk& c : chunks) {
        blobs.push_back(EncodeChunk(*c.voxels, c.aboveSurface));
        // A blob that worked holds at least its format and flags bytes, so an empty one can only
        // mean failure.
        if (blobs.back().empty()) return fail("", "compression failed");
    }
    sqlite3* db = _writer->db;
    // Readers that meet the lock meanwhile know it is this save's.
    struct SaveTurn {
        // Makes the counter odd while a save is writing and even again on every way out: 4 becomes
        // 5, then 6. ReportReadFailure relies on this parity, so both steps must stay paired.
        std::atomic<std::uint64_t>& turns;
        explicit SaveTurn(std::atomic<std::uint64_t>& t) : turns(t) { turns.fetch_add(1); }
        ~SaveTurn() { turns.fetch_add(1); }
        SaveTurn(const SaveTurn&) = delete;
        SaveTurn& operator=(const SaveTurn&) = delete;
    } turn(_saveTurns);
    // Without WAL (the browser build) the commit waits for readers between
    // two chunk loads; the store was opened without waiting at all.
    sqlite3_busy_timeout(db, WriterLockWaitMs);
    // Takes the write lock at once, so the wait for other connections happens here, before any row
    // is written, and not at the first insert.
    if (Outcome o = Exec(db, "BEGIN IMMEDIATE;"); o.verdict != Verdict::Ok) return fail(" to start", o.error);
    // The error arrives as a string, so the text from sqlite3_errmsg is already copied when
    // ROLLBACK replaces the connection's message.
    auto rollback = [&](const std::string& error) {
        Exec(db, "ROLLBACK;");
        return fail("", error);
    };
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const StoredChunk& c = chunks[i];
        const std::vector<unsigned char>& blob = blobs[i];
        sqlite3_stmt* st = _writer->upsert;
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, c.key.X);
        sqlite3_bind_int(st, 2, c.key.Y);
        sqlite3_bind_int(st, 3, c.key.Z);
        // SQLITE_STATIC makes SQLite use the bytes in place, without a copy. That holds because
        // blobs outlives the loop and each row binds again before it steps.
        sqlite3_bind_blob(st, 4, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        if (!ok) return rollback(sqlite3_errmsg(db));
    }
    for (const StoredRecord& r : records) {
        sqlite3_stmt* st = _writer->record;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, r.name.c_str(), static_cast<int>(r.name.size()), SQLITE_STATIC);
        sqlite3_bind_int64(st, 2, r.generation);
        sqlite3_bind_blob(st, 3, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_STATIC);
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        if (!ok) return rollback(sqlite3_errmsg(db));
    }
    if (Outcome o = Exec(db, "COMMIT;"); o.verdict != Verdict::Ok) return rollback(o.error);
    // Cleared only after the commit, so an earlier error stands until a save has really succeeded.
    std::lock_guard lock(_errorMutex);
    _lastSaveError.clear();
    Engine::SaveWritten();
    return true;
}

// An empty list means no records or no usable reader; the caller cannot tell which from the
// result.
std::vector<StoredRecord> WorldStore::ReadRecords() {
    Connection* c = ReaderForThisThread();
    return c ? ReadRecordsWith(c->db) : std::vector<StoredRecord>{};
}

// Reads a file's records without opening it as a store: nothing is created, moved or checked for
// version. A missing file, or one without the records table, gives an empty list.
std::vector<StoredRecord> WorldStore::ReadRecordsOf(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    Outcome outcome;
    auto c = OpenConnection(file, SQLITE_OPEN_READONLY, 0, outcome);
    return c ? ReadRecordsWith(c->db) : std::vector<StoredRecord>{};
}

// Returns the calling thread's connection, opening it on first use, or null with the reason in
// whyNot. The mutex is not held during the opening, so a slow open does not block other threads;
// no duplicate can arise, since a thread adds only its own id.
WorldStore::Connection* WorldStore::ReaderForThisThread(StoreResult* whyNot) {
    const std::uint64_t saveTurn = _saveTurns.load();
    const auto id = std::this_thread::get_id();
    {
        std::lock_guard lock(_readersMutex);
        for (auto& [tid, conn] : _readers)
            if (tid == id) return conn.get();
    }
    // A frame must not stall on another program's lock: the main thread's reads fail at once.
    const int waitMs = id == _opener ? 0 : ReaderLockWaitMs;
    Outcome outcome;
    // Opened without the create flag, so a missing file is an error and not a new, empty store. If
    // read-write access is refused, read-only is tried.
    auto conn = OpenConnection(_file, SQLITE_OPEN_READWRITE, waitMs, outcome);
    if (!conn) conn = OpenConnection(_file, SQLITE_OPEN_READONLY, waitMs, outcome);
    if (conn) outcome = Prepare(*conn, false);
    if (!conn || outcome.verdict != Verdict::Ok) {
        if (whyNot) *whyNot = outcome.verdict == Verdict::Damaged ? StoreResult::Error : StoreResult::Unavailable;
        ReportReadFailure(outcome.error, outcome.rc, saveTurn);
        return nullptr;
    }
    std::lock_guard lock(_readersMutex);
    _readers.emplace_back(id, std::move(conn));
    return _readers.back().second.get();
}

// Logs a failed read according to whose lock it met. An odd count before the read means a save was
// already running; a changed count, such as 4 before and 6 now, means one started or ended
// meanwhile.
void WorldStore::ReportReadFailure(const std::string& what, int rc, std::uint64_t saveTurnBefore) {
    // Without WAL (the browser's store) a commit of our own shuts readers out
    // for a moment; the read is asked again like any other, and it is no fault.
    const bool ownSave = (saveTurnBefore & 1) != 0 || _saveTurns.load() != saveTurnBefore;
    if (IsBusy(rc) && ownSave) {
        Engine::Log::debug("World store {}: a read met the save's lock and is asked again", _file.string());
        return;
    }
    if (_readFailing.exchange(true)) return;  // reads are retried: say it once
    Engine::Log::error("World store {} cannot be read now: {}", _file.string(), what);
}

// Looks up one chunk. NotFound means the read worked and there is no such row, Error means damage,
// and Unavailable means a failure that may pass, such as a lock. The save counter is read before
// anything can fail, so a save that overlaps the read is noticed.
StoreResult WorldStore::Load(const ChunkKey& key, ChunkVoxels& out, bool& aboveSurface) {
    const std::uint64_t saveTurn = _saveTurns.load();
    StoreResult whyNot = StoreResult::Error;
    Connection* c = ReaderForThisThread(&whyNot);
    if (!c) return whyNot;
    sqlite3_stmt* st = c->load;
    sqlite3_reset(st);
    sqlite3_bind_int(st, 1, key.X);
    sqlite3_bind_int(st, 2, key.Y);
    sqlite3_bind_int(st, 3, key.Z);
    const int rc = sqlite3_step(st);
    StoreResult result = StoreResult::NotFound;
    if (rc == SQLITE_ROW) {
        // The blob's memory belongs to the statement, so it has to be decoded before the reset
        // below.
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
        const int size = sqlite3_column_bytes(st, 0);
        result = DecodeChunk({data, static_cast<std::size_t>(size)}, out, aboveSurface) ? StoreResult::Found : StoreResult::Error;
        if (result == StoreResult::Error)
            Engine::Log::error("Saved chunk ({}, {}, {}) is damaged; it is generated afresh", key.X, key.Y, key.Z);
    } else if (rc != SQLITE_DONE) {
        const bool damaged = VerdictOf(sqlite3_extended_errcode(c->db)) == Verdict::Damaged;
        result = damaged ? StoreResult::Error : StoreResult::Unavailable;
        if (damaged)
            Engine::Log::error("World store read failed: {}", sqlite3_errmsg(c->db));
        else
            ReportReadFailure(sqlite3_errmsg(c->db), sqlite3_extended_errcode(c->db), saveTurn);
    }
    // Ends the read. A statement left on its row would keep its read transaction open, and without
    // WAL that holds up the commit of a save.
    sqlite3_reset(st);
    // A missing row also proves that the store can be read, so either result lets the next failure
    // be logged again. The flag is tested first to spare ordinary loads a shared write.
    if ((result == StoreResult::Found || result == StoreResult::NotFound) &&
        _readFailing.load(std::memory_order_relaxed))
        _readFailing.store(false);
    return result;
}

// Reads every record to find one by name, so it suits occasional lookups. An empty optional covers
// both a missing name and a store that could not be read.
std::optional<std::string> WorldStore::LoadValue(const std::string& name) {
    for (const StoredRecord& r : ReadRecords())
        if (r.name == name) return std::string(r.bytes.begin(), r.bytes.end());
    return std::nullopt;
}

std::int64_t WorldStore::MemoryInUse() { return sqlite3_memory_used(); }

// Uses the writer if there is one, which saves opening a reader. Returns 0 when no connection can
// be had or the query yields no row.
std::size_t WorldStore::ChunkCount() {
    Connection* c = _writer ? _writer.get() : ReaderForThisThread();
    if (!c) return 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c->db, "SELECT COUNT(*) FROM chunks;", -1, &st, nullptr);
    std::size_t n = 0;
    if (sqlite3_step(st) == SQLITE_ROW) n = static_cast<std::size_t>(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return n;
}

}  // namespace Voxel
