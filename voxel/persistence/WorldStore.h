#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "voxel/storage/ChunkCoords.h"
#include "voxel/storage/ChunkVoxels.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Voxel {

enum class StoreResult { Found, NotFound, Error };

struct StoredChunk {
    ChunkKey key;
    const ChunkVoxels* voxels = nullptr;
    bool aboveSurface = false;
};

// A named text the world keeps beside its chunks (where the player stood, say).
struct StoredValue {
    std::string key;
    std::string value;
};

// One world's saved chunks: an SQLite file (WAL) holding each modified chunk
// compressed with zstd, a few named values and a schema version. A save is
// one transaction, so a crash leaves either the previous save or the new one.
class WorldStore {
public:
    // File of the store of a world name inside a folder (the name is reduced
    // to a safe file name; different names give different files).
    static std::filesystem::path FileFor(const std::filesystem::path& folder, const std::string& worldName);

    struct OpenResult {
        std::unique_ptr<WorldStore> store;  // null when the file is in use elsewhere or no store can be made
        std::string problem;                // empty, or what was wrong with the old file (it was moved aside)
        std::filesystem::path movedAsideTo;
    };
    // Opens or creates the store. A file that is not a readable store of
    // ours is moved aside (reported in problem) and a fresh one is made.
    static OpenResult Open(const std::filesystem::path& file);

    WorldStore(const WorldStore&) = delete;
    WorldStore& operator=(const WorldStore&) = delete;
    ~WorldStore();

    // All chunks in one transaction; false (logged, nothing changed) on failure.
    bool Save(std::span<const StoredChunk> chunks, std::span<const StoredValue> values = {});
    // A named value of the last save; nothing when it was never saved.
    [[nodiscard]] std::optional<std::string> LoadValue(const std::string& key);
    // Reads one chunk. Thread-safe: each calling thread gets its own connection.
    StoreResult Load(const ChunkKey& key, ChunkVoxels& out, bool& aboveSurface);
    [[nodiscard]] std::size_t ChunkCount();
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }

    static constexpr int SchemaVersion = 1;
    struct Connection;  // one SQLite connection and its statements

private:
    explicit WorldStore(std::filesystem::path file);
    Connection* ReaderForThisThread();

    std::filesystem::path _file;
    std::unique_ptr<Connection> _writer;
    std::mutex _readersMutex;
    std::vector<std::pair<std::thread::id, std::unique_ptr<Connection>>> _readers;
};

// Chunk blob format: the cells split into planes, compressed with zstd.
std::vector<unsigned char> EncodeChunk(const ChunkVoxels& voxels, bool aboveSurface);
bool DecodeChunk(std::span<const unsigned char> blob, ChunkVoxels& out, bool& aboveSurface);

}  // namespace Voxel
