/*
 * Builds nav tiles on one background thread, fed by a job queue and emptied through a result list
 * that share one mutex. Post queues a job and wakes the thread, Run builds it with the lock
 * released, and TakeFinished hands results over. The destructor drops waiting jobs but waits for a
 * build in progress.
 */
#include "engine/nav/NavTileWorker.h"

#include <utility>

namespace Engine {

NavTileWorker::NavTileWorker(NavSettings settings, NavBounds bounds)
    : _settings(settings), _bounds(bounds), _thread([this] { Run(); }) {}

NavTileWorker::~NavTileWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    _thread.join();
}

void NavTileWorker::Post(NavTileJob job) {
    {
        std::lock_guard lock(_mutex);
        // A newer copy of the same tile makes a queued one pointless.
        for (NavTileJob& queued : _jobs) {
            if (queued.Tile == job.Tile) {
                // Replacing in place keeps the tile's turn in the queue.
                queued = std::move(job);
                return;
            }
        }
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

bool NavTileWorker::TakeFinished(std::vector<NavTileResult>& out) {
    std::unique_lock lock(_mutex, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    for (NavTileResult& result : _finished) out.push_back(std::move(result));
    _finished.clear();
    return true;
}

void NavTileWorker::Run() {
    for (;;) {
        NavTileJob job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Built unlocked, so Post may queue this tile again meanwhile; each result carries its
        // job's Revision.
        NavTileResult result{job.Tile, job.Revision, BuildNavTile(_settings, _bounds, job.Tile, job.Cells)};
        std::lock_guard lock(_mutex);
        _finished.push_back(std::move(result));
    }
}

}  // namespace Engine
