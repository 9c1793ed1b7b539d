#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <optional>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "voxel/storage/ChunkCoords.h"
#include "voxel/storage/ChunkVoxels.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Voxel {

// Error: the saved chunk is damaged. Unavailable: the store cannot be read
// now (another program's lock, an I/O error); the chunk is still there.
enum class StoreResult { Found, NotFound, Error, Unavailable };

struct StoredChunk {
    ChunkKey key;
    const ChunkVoxels* voxels = nullptr;
    bool aboveSurface = false;
};

// A modified chunk as it was when the save was asked for.
struct ChunkSnapshot {
    ChunkKey key;
    ChunkVoxelsView voxels;
    bool aboveSurface = false;
    std::uint32_t revision = 0;
};

// A record kept beside the chunks and written in the same transaction, so the
// world and what was paid for it are saved as one. Opaque to the store.
struct StoredRecord {
    std::string name;
    std::int64_t generation = 0;
    std::vector<unsigned char> bytes;
};

// How a store keeps its transactions. With a write-ahead log readers never
// wait for a save; with a rollback journal (SQLite without WAL, as in the
// browser) a save's commit shuts readers out for a moment.
enum class StoreJournal { WriteAhead, Rollback };

// One world's saved chunks: an SQLite file (WAL where SQLite has it) holding
// each modified chunk compressed with zstd, a few named values and a schema
// version. A save is one transaction, so a crash leaves either the previous
// save or the new one.
class WorldStore {
public:
    // WriteAhead unless this SQLite was built without WAL.
    static StoreJournal DefaultJournal();

    // File of the store of a world name inside a folder (the name is reduced
    // to a safe file name; different names give different files).
    static std::filesystem::path FileFor(const std::filesystem::path& folder, const std::string& worldName);

    struct OpenResult {
        std::unique_ptr<WorldStore> store;  // null when the file cannot be read now or no store can be made
        std::string problem;                // empty, or what is wrong (a damaged file was moved aside)
        std::filesystem::path movedAsideTo;
        // The file is fine but cannot be used now (in use, disk full, read
        // only, I/O error); it was left alone and saving may work later.
        bool unavailable = false;
    };
    // Opens or creates the store without waiting for a lock. Only a file that
    // SQLite finds damaged (corrupt, not a database, failed checks, unknown
    // schema) is moved aside and replaced by a fresh one. A file that reads
    // but cannot be written opens read-only; Save reopens it for writing.
    static OpenResult Open(const std::filesystem::path& file, StoreJournal journal = DefaultJournal());

    WorldStore(const WorldStore&) = delete;
    WorldStore& operator=(const WorldStore&) = delete;
    ~WorldStore();

    // All chunks and records in one transaction; false (logged, nothing
    // changed) on failure. Call from one thread at a time (the writer).
    bool Save(std::span<const StoredChunk> chunks, std::span<const StoredRecord> records = {});
    // Why the last Save failed (empty after a good one).
    [[nodiscard]] std::string LastSaveError() const;
    // The records of the last save, read on the calling thread's connection.
    std::vector<StoredRecord> ReadRecords();
    // The records of a store file, read without waiting for locks and without
    // creating or changing anything; empty when there are none or it cannot be read.
    static std::vector<StoredRecord> ReadRecordsOf(const std::filesystem::path& file);
    // The text of the record `name` of the last save; nothing when it was never saved.
    [[nodiscard]] std::optional<std::string> LoadValue(const std::string& name);
    // Reads one chunk. Thread-safe: each calling thread gets its own connection.
    // On the thread that opened the store (the main thread) no read waits for
    // a lock; other threads wait up to ReaderLockWaitMs. A read that meets the
    // lock of this store's own save is Unavailable but logs no error.
    StoreResult Load(const ChunkKey& key, ChunkVoxels& out, bool& aboveSurface);
    [[nodiscard]] std::size_t ChunkCount();
    // Bytes SQLite holds for every store of the process (page caches, statements).
    [[nodiscard]] static std::int64_t MemoryInUse();
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }

    static constexpr int SchemaVersion = 1;
    // How long the writer waits for another program's lock before a save fails.
    static constexpr int WriterLockWaitMs = 1000;
    static constexpr int ReaderLockWaitMs = 250;
    struct Connection;  // one SQLite connection and its statements

private:
    WorldStore(std::filesystem::path file, StoreJournal journal);
    // Null when no connection can be had now; `whyNot` then says whether the
    // file is damaged (Error) or only unavailable.
    Connection* ReaderForThisThread(StoreResult* whyNot = nullptr);
    // `saveTurnBefore` is _saveTurns as the read began: a lock met while
    // this store's own save was under way is not a failure.
    void ReportReadFailure(const std::string& what, int rc, std::uint64_t saveTurnBefore);

    std::filesystem::path _file;
    StoreJournal _journal;
    std::thread::id _opener = std::this_thread::get_id();
    std::unique_ptr<Connection> _writer;  // null while the file cannot be written
    std::mutex _saveMutex;  // one save at a time on the writer connection
    mutable std::mutex _errorMutex;
    std::string _lastSaveError;
    std::mutex _readersMutex;
    std::vector<std::pair<std::thread::id, std::unique_ptr<Connection>>> _readers;
    std::atomic<bool> _readFailing{false};  // logged once until a read works again
    std::atomic<std::uint64_t> _saveTurns{0};  // odd while a save holds the write lock
};

// Chunk blob format: the cells split into planes, compressed with zstd.
std::vector<unsigned char> EncodeChunk(const ChunkVoxels& voxels, bool aboveSurface);
bool DecodeChunk(std::span<const unsigned char> blob, ChunkVoxels& out, bool& aboveSurface);

}  // namespace Voxel
