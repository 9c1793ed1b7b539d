/*
 * Takes saves off the calling thread through a queue guarded by one mutex. Submit numbers a job
 * and wakes Loop, which takes jobs from the front, does the slow work in Run with the mutex
 * released, and puts the outcome in _finished. TakeFinished and Finish empty that list, so an
 * outcome is handed out once, to whichever asks first.
 */
#include "voxel/persistence/StoreWriter.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace Voxel {

StoreWriter::StoreWriter() : _thread([this] { Loop(); }) {}

// The flag is set under the mutex so that Loop cannot test it and then miss the wake-up. Loop
// returns only on an empty queue, so the join also waits for the jobs still queued.
StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

std::uint64_t StoreWriter::Submit(SaveJob job) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(_mutex);
        id = _nextId++;
        _queue.emplace_back(id, std::move(job));
    }
    _wake.notify_one();
    return id;
}

std::vector<SaveOutcome> StoreWriter::TakeFinished() {
    // If the mutex is held the answer is an empty list, and the outcomes stay in _finished for a
    // later call.
    std::unique_lock lock(_mutex, std::try_to_lock);
    if (!lock.owns_lock()) return {};
    return std::exchange(_finished, {});
}

bool StoreWriter::Idle() const {
    std::lock_guard lock(_mutex);
    return _queue.empty() && !_running;
}

std::vector<SaveOutcome> StoreWriter::Finish() {
    std::unique_lock lock(_mutex);
    _done.wait(lock, [this] { return _queue.empty() && !_running; });
    return std::exchange(_finished, {});
}

void StoreWriter::Loop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        if (_queue.empty()) return;  // stopping with nothing left
        auto [id, job] = std::move(_queue.front());
        _queue.pop_front();
        // Set before the mutex is released: the queue may be empty now, and Idle and Finish would
        // otherwise take this job for done.
        _running = true;
        lock.unlock();
        const bool hasWorld = job.store || job.worldUnavailable;
        SaveOutcome outcome = Run(job, _lastWorldSaved, _observer);
        // Remembered for later jobs without a world: after a failed world save their files keep
        // getting bytesIfWorldUnsaved until a world save succeeds.
        if (hasWorld) _lastWorldSaved = outcome.worldSaved;
        outcome.id = id;
        job = {};  // the store and snapshots go before the main thread hears of it
        lock.lock();
        _finished.push_back(std::move(outcome));
        _running = false;
        _done.notify_all();
    }
}

SaveOutcome StoreWriter::Run(SaveJob& job, bool priorWorldSaved, const std::function<void(SaveStep)>& observer) {
    auto step = [&](SaveStep s) {
        if (observer) observer(s);
    };
    SaveOutcome outcome;
    step(SaveStep::Begin);
    const bool hasWorld = job.store || job.worldUnavailable;
    outcome.worldSaved = hasWorld ? !job.worldUnavailable : priorWorldSaved;
    if (job.worldUnavailable) outcome.error = "the world store cannot be used";
    if (job.store) {
        std::vector<StoredChunk> chunks;
        chunks.reserve(job.chunks.size());
        for (const ChunkSnapshot& c : job.chunks) chunks.push_back({c.key, c.voxels.get(), c.aboveSurface});
        outcome.worldSaved = job.store->Save(chunks, job.records);
        if (!outcome.worldSaved) outcome.error = job.store->LastSaveError();
    }
    step(SaveStep::WorldCommitted);
    outcome.filesSaved = true;
    for (const SaveFileWrite& f : job.files) {
        const auto& bytes = outcome.worldSaved || f.bytesIfWorldUnsaved.empty() ? f.bytes : f.bytesIfWorldUnsaved;
        if (!Engine::WriteFileAtomically(f.file, bytes)) {
            outcome.filesSaved = false;
            // The first error is kept, and the remaining files are still tried.
            if (outcome.error.empty()) outcome.error = "cannot write " + f.file.filename().string();
        }
        step(SaveStep::FileWritten);
    }
    step(SaveStep::Done);
    outcome.chunks = std::move(job.chunks);
    return outcome;
}

}  // namespace Voxel
