#include "voxel/persistence/WorldStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/SaveSync.h"

namespace Voxel {
namespace fs = std::filesystem;

struct WorldStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* load = nullptr;
    sqlite3_stmt* upsert = nullptr;
    ~Connection() {
        sqlite3_finalize(load);
        sqlite3_finalize(upsert);
        if (db) sqlite3_close_v2(db);
    }
};

namespace {

bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        if (error) *error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::unique_ptr<WorldStore::Connection> OpenConnection(const fs::path& file, bool create, std::string& error);

// Checks that the file is a store of ours and creates the schema in a fresh one.
bool PrepareSchema(sqlite3* db, std::string& error) {
    if (!Exec(db, "PRAGMA journal_mode=WAL;", &error)) return false;
    if (!Exec(db, "PRAGMA synchronous=NORMAL;", &error)) return false;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &check, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    std::string verdict;
    if (sqlite3_step(check) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    if (verdict != "ok") {
        error = "integrity check failed: " + verdict;
        return false;
    }
    if (!Exec(db,
              "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL);"
              "CREATE TABLE IF NOT EXISTS chunks(x INTEGER NOT NULL, y INTEGER NOT NULL, z INTEGER NOT NULL,"
              " data BLOB NOT NULL, PRIMARY KEY(x, y, z)) WITHOUT ROWID;",
              &error))
        return false;
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "SELECT version FROM schema_version LIMIT 1;", -1, &version, nullptr);
    const int rc = sqlite3_step(version);
    const int found = rc == SQLITE_ROW ? sqlite3_column_int(version, 0) : 0;
    sqlite3_finalize(version);
    if (rc == SQLITE_DONE) {
        const std::string insert = "INSERT INTO schema_version(version) VALUES(" + std::to_string(WorldStore::SchemaVersion) + ");";
        return Exec(db, insert.c_str(), &error);
    }
    if (rc != SQLITE_ROW) {
        error = sqlite3_errmsg(db);
        return false;
    }
    if (found != WorldStore::SchemaVersion) {
        error = "unknown schema version " + std::to_string(found);
        return false;
    }
    return true;
}

std::unique_ptr<WorldStore::Connection> OpenConnection(const fs::path& file, bool create, std::string& error) {
    auto c = std::make_unique<WorldStore::Connection>();
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.string().c_str(), &c->db, flags, nullptr) != SQLITE_OK) {
        error = c->db ? sqlite3_errmsg(c->db) : "cannot open";
        return nullptr;
    }
    sqlite3_busy_timeout(c->db, 2000);
    sqlite3_extended_result_codes(c->db, 1);
    return c;
}

bool Prepare(WorldStore::Connection& c, std::string& error) {
    if (sqlite3_prepare_v2(c.db, "SELECT data FROM chunks WHERE x=?1 AND y=?2 AND z=?3;", -1, &c.load, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(c.db, "INSERT OR REPLACE INTO chunks(x, y, z, data) VALUES(?1, ?2, ?3, ?4);", -1, &c.upsert,
                           nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(c.db);
        return false;
    }
    return true;
}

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
        for (unsigned char ch : worldName) {
            std::snprintf(hex, sizeof hex, "%02x", ch);
            safe += hex;
        }
    }
    return folder / (safe + ".world.db");
}

WorldStore::WorldStore(fs::path file) : _file(std::move(file)) {}

WorldStore::~WorldStore() {
    _readers.clear();
    _writer.reset();
}

WorldStore::OpenResult WorldStore::Open(const fs::path& file) {
    OpenResult result;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    auto tryOpen = [&](std::string& error) -> std::unique_ptr<WorldStore> {
        auto store = std::unique_ptr<WorldStore>(new WorldStore(file));
        store->_writer = OpenConnection(file, true, error);
        if (!store->_writer) return nullptr;
        if (!PrepareSchema(store->_writer->db, error)) return nullptr;
        if (!Prepare(*store->_writer, error)) return nullptr;
        return store;
    };
    std::string error;
    bool busy = false;
    result.store = tryOpen(error);
    if (result.store) return result;
    // Held by another process: the file is fine, so it is left alone and this
    // run keeps its edits in memory only.
    {
        sqlite3* probe = nullptr;
        if (sqlite3_open_v2(file.string().c_str(), &probe, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(probe, 200);
            const int rc = sqlite3_exec(probe, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr);
            busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        }
        sqlite3_close_v2(probe);
    }
    if (busy) {
        result.problem = "World store " + file.filename().string() + " is in use by another program; the world is not saved";
        Engine::Log::error("{}", result.problem);
        return result;
    }

    result.problem = "World store " + file.filename().string() + " cannot be read (" + error + ")";
    MoveStoreAside(file, result.movedAsideTo);
    if (!result.movedAsideTo.empty()) result.problem += "; kept as " + result.movedAsideTo.filename().string();
    Engine::Log::error("{}", result.problem);
    std::string second;
    result.store = tryOpen(second);
    if (!result.store) Engine::Log::error("A new world store cannot be created at {}: {}", file.string(), second);
    return result;
}

bool WorldStore::Save(std::span<const StoredChunk> chunks) {
    if (!_writer) return false;
    sqlite3* db = _writer->db;
    std::string error;
    if (!Exec(db, "BEGIN IMMEDIATE;", &error)) {
        Engine::Log::error("World save failed to start: {}", error);
        return false;
    }
    for (const StoredChunk& c : chunks) {
        const std::vector<unsigned char> blob = EncodeChunk(*c.voxels, c.aboveSurface);
        sqlite3_stmt* st = _writer->upsert;
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, c.key.X);
        sqlite3_bind_int(st, 2, c.key.Y);
        sqlite3_bind_int(st, 3, c.key.Z);
        sqlite3_bind_blob(st, 4, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
        if (blob.empty() || sqlite3_step(st) != SQLITE_DONE) {
            Engine::Log::error("World save failed: {}", blob.empty() ? "compression failed" : sqlite3_errmsg(db));
            sqlite3_reset(st);
            Exec(db, "ROLLBACK;");
            return false;
        }
    }
    sqlite3_reset(_writer->upsert);
    if (!Exec(db, "COMMIT;", &error)) {
        Engine::Log::error("World save failed to commit: {}", error);
        Exec(db, "ROLLBACK;");
        return false;
    }
    Engine::SaveWritten();
    return true;
}

WorldStore::Connection* WorldStore::ReaderForThisThread() {
    std::lock_guard lock(_readersMutex);
    const auto id = std::this_thread::get_id();
    for (auto& [tid, conn] : _readers)
        if (tid == id) return conn.get();
    std::string error;
    auto conn = OpenConnection(_file, false, error);
    if (!conn || !Prepare(*conn, error)) {
        Engine::Log::error("World store {} cannot be read: {}", _file.string(), error);
        return nullptr;
    }
    _readers.emplace_back(id, std::move(conn));
    return _readers.back().second.get();
}

StoreResult WorldStore::Load(const ChunkKey& key, ChunkVoxels& out, bool& aboveSurface) {
    Connection* c = ReaderForThisThread();
    if (!c) return StoreResult::Error;
    sqlite3_stmt* st = c->load;
    sqlite3_reset(st);
    sqlite3_bind_int(st, 1, key.X);
    sqlite3_bind_int(st, 2, key.Y);
    sqlite3_bind_int(st, 3, key.Z);
    const int rc = sqlite3_step(st);
    StoreResult result = StoreResult::NotFound;
    if (rc == SQLITE_ROW) {
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
        const int size = sqlite3_column_bytes(st, 0);
        result = DecodeChunk({data, static_cast<std::size_t>(size)}, out, aboveSurface) ? StoreResult::Found : StoreResult::Error;
        if (result == StoreResult::Error)
            Engine::Log::error("Saved chunk ({}, {}, {}) is damaged; it is generated afresh", key.X, key.Y, key.Z);
    } else if (rc != SQLITE_DONE) {
        Engine::Log::error("World store read failed: {}", sqlite3_errmsg(c->db));
        result = StoreResult::Error;
    }
    sqlite3_reset(st);
    return result;
}

std::size_t WorldStore::ChunkCount() {
    if (!_writer) return 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(_writer->db, "SELECT COUNT(*) FROM chunks;", -1, &st, nullptr);
    std::size_t n = 0;
    if (sqlite3_step(st) == SQLITE_ROW) n = static_cast<std::size_t>(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return n;
}

}  // namespace Voxel
