#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "voxel/persistence/WorldStore.h"

namespace Voxel {

// A file written after the world: `bytes` once the world is committed (or
// when there is no world to write), `bytesIfWorldUnsaved` when it is not.
struct SaveFileWrite {
    std::filesystem::path file;
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> bytesIfWorldUnsaved;  // empty: the same bytes
};

struct SaveJob {
    std::shared_ptr<WorldStore> store;  // null: no world to write
    bool worldUnavailable = false;      // a world that cannot be written counts as not saved
    std::vector<ChunkSnapshot> chunks;
    std::vector<StoredRecord> records;  // committed with the chunks
    std::vector<SaveFileWrite> files;   // written after the commit, in order
};

struct SaveOutcome {
    std::uint64_t id = 0;
    bool worldSaved = false;  // true too when there was no world to write
    bool filesSaved = false;
    std::string error;
    std::vector<ChunkSnapshot> chunks;  // what was saved (or not), to mark
};

// The points of a save, in order, for tests that stop a process at each.
enum class SaveStep { Begin, WorldCommitted, FileWritten, Done };

// Writes saves on a thread of its own, one at a time and in the order given:
// first the world's transaction (chunks and records together), then the
// files. The main thread hands a job over and picks the outcome up later; it
// never waits except in Finish.
class StoreWriter {
public:
    StoreWriter();
    ~StoreWriter();  // finishes every job handed over
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    std::uint64_t Submit(SaveJob job);
    // Outcomes finished since the last call; never blocks.
    std::vector<SaveOutcome> TakeFinished();
    [[nodiscard]] bool Idle() const;
    // Waits until every job handed over is written; returns their outcomes.
    std::vector<SaveOutcome> Finish();

    // Called on the writer thread at each step (tests only).
    void SetStepObserver(std::function<void(SaveStep)> observer) { _observer = std::move(observer); }

    // The job's work, on the calling thread.
    // `priorWorldSaved` picks the files' bytes of a job without a world.
    static SaveOutcome Run(SaveJob& job, bool priorWorldSaved = true, const std::function<void(SaveStep)>& observer = {});

private:
    void Loop();

    std::function<void(SaveStep)> _observer;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::deque<std::pair<std::uint64_t, SaveJob>> _queue;
    std::vector<SaveOutcome> _finished;
    std::uint64_t _nextId = 1;
    bool _running = false;
    bool _lastWorldSaved = true;  // writer thread only
    bool _stop = false;
    std::thread _thread;
};

}  // namespace Voxel
