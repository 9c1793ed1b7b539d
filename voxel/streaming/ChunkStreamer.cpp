/*
 * Keeps the chunks round a moving anchor generated, meshed and handed to the sink. Step drives it
 * on the main thread: entering another chunk rebuilds the plan and unloads what is far, then
 * finished results are taken in, meshes uploaded and new jobs sent out. One generation thread and
 * a set of mesh threads take jobs from their own queues and report through one shared result list.
 * Step only tries the locks of those queues, so a busy lock delays work by a frame instead of
 * stalling it.
 */
#include "voxel/streaming/ChunkStreamer.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "voxel/world/VoxelWorld.h"

namespace Voxel {
namespace {
constexpr int MaxUploadsPerFrame = 64;
constexpr double UploadBudgetMs = 2.0;
// A store that cannot be read now (a lock, an I/O error) is asked again after a pause.
constexpr int RetryUnreadableMs = 200;
}

ChunkStreamer::ChunkStreamer(VoxelWorld& world, int meshWorkers) : _world(world), _types(world._meshTypes) {
    const auto& def = world.Definition();
    // Nothing lives below the bedrock floor; trees may reach a chunk above the top.
    _minY = ChunkCoord(def.minHeight) - 1;
    _maxY = ChunkCoord(def.maxHeight) + 1;
    // Results come back once a frame, so the meshes in flight bound how many
    // are made per frame: enough that the workers never wait on a frame,
    // few enough that a turn of the player reorders the queue within a millisecond.
    _maxMeshInFlight = static_cast<std::size_t>(std::max(4, meshWorkers * 16));
    _threads.emplace_back([this] { GenerationLoop(); });
    for (int i = 0; i < meshWorkers; ++i) _threads.emplace_back([this] { MeshLoop(); });
}

ChunkStreamer::~ChunkStreamer() { Stop(); }

void ChunkStreamer::Stop() {
    assert(_mainThread.IsCurrent());
    // The exchange makes a second call, such as the destructor's after an explicit Stop, return at
    // once.
    if (_stop.exchange(true)) return;
    {
        // Passing through both locks after the flag is set closes the gap between a worker testing
        // _stop and falling asleep. Without it the notify could land in that gap and the join
        // below would wait forever.
        std::lock_guard a(_genMutex);
        std::lock_guard b(_meshMutex);
    }
    _genWake.notify_all();
    _meshWake.notify_all();
    // A worker finishes the job it holds before it sees the flag; jobs still queued are never run.
    for (auto& t : _threads)
        if (t.joinable()) t.join();
    _threads.clear();
}

// --- workers ---

void ChunkStreamer::Push(Result&& r) {
    std::lock_guard lock(_resultMutex);
    _results.push_back(std::move(r));
}

void ChunkStreamer::GenerationLoop() {
    for (;;) {
        GenJob job;
        {
            std::unique_lock lock(_genMutex);
            _genWake.wait(lock, [&] { return _stop.load() || !_genQueue.empty(); });
            if (_stop.load()) return;
            job = std::move(_genQueue.front());
            _genQueue.pop_front();
        }
        Result r;
        r.key = job.key;
        r.chunk = _world.GenerateChunk(job.key, job.pending, r.foreign);
        const bool unreadable = !r.chunk;
        // The store cannot be read now: the tree parts go back and the chunk is asked for again.
        if (unreadable) r.foreign[job.key] = std::move(job.pending);
        // Reported before the pause, so the main thread can clear the key and ask again in the
        // meantime.
        Push(std::move(r));
        if (unreadable) {
            std::unique_lock lock(_genMutex);
            // The predicate looks only at _stop, so new jobs do not cut the pause short but
            // shutdown does.
            _genWake.wait_for(lock, std::chrono::milliseconds(RetryUnreadableMs), [&] { return _stop.load(); });
        }
    }
}

void ChunkStreamer::MeshLoop() {
    ChunkMesher mesher(_types);
    for (;;) {
        MeshJob job;
        {
            std::unique_lock lock(_meshMutex);
            _meshWake.wait(lock, [&] { return _stop.load() || !_meshQueue.empty(); });
            if (_stop.load()) return;
            job = std::move(_meshQueue.front());
            _meshQueue.pop_front();
        }
        Result r;
        r.isMesh = true;
        r.key = job.input.key;
        r.revision = job.revision;
        r.mesh = mesher.Build(job.input);
        // A snapshot still held would make the next edit of that chunk copy all its cells.
        job.input = MeshInput{};  // let go of the snapshots before reporting
        Push(std::move(r));
    }
}

// --- main thread ---

void ChunkStreamer::Step(const glm::dvec3& anchor) {
    assert(_mainThread.IsCurrent());
    const ChunkKey centre = ChunkKey::OfPosition(anchor);
    if (!_anchorKnown || !(centre == _anchor)) {
        _anchor = centre;
        _anchorKnown = true;
        Plan(centre);
        UnloadFar();
        _idle = false;
    }
    // Draining comes first so that a mesh finished since the last frame can be uploaded in this
    // one, and so that Dispatch can refill the slots it frees.
    DrainResults();
    Upload();
    if (!_idle) Dispatch();
    else _pendingInSight = 0;
    _mostPendingInSight = std::max(_mostPendingInSight, _pendingInSight);
}

void ChunkStreamer::Plan(const ChunkKey& c) {
    const int r = _world.ViewDistance();
    // A mesh needs all neighbours, diagonal ones included, so generation reaches past the drawn
    // radius. With r = 8 the chunk at (8, 0) needs (9, 1): 82 is within 9.5 squared, 90.25.
    const double genRadius = r + 1.5;
    const int reach = r + 2;
    _plan.clear();
    for (int dy = -reach; dy <= reach; ++dy) {
        const int y = c.Y + dy;
        if (!InWorldY(y) || std::abs(dy) > r + 1) continue;
        for (int dz = -reach; dz <= reach; ++dz)
            for (int dx = -reach; dx <= reach; ++dx)
                if (dx * dx + dz * dz <= genRadius * genRadius) _plan.push_back(c.Offset(dx, dy, dz));
    }
    auto dist = [&](const ChunkKey& k) {
        const int dx = k.X - c.X, dy = k.Y - c.Y, dz = k.Z - c.Z;
        return dx * dx + dz * dz + dy * dy;
    };
    // Nearest first, so when Dispatch runs into its caps it is the farther chunks that wait. Ties
    // keep the scan order.
    std::stable_sort(_plan.begin(), _plan.end(), [&](const ChunkKey& a, const ChunkKey& b) { return dist(a) < dist(b); });
}

bool ChunkStreamer::ReadyToMesh(const ChunkKey& key) const {
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const ChunkKey n = key.Offset(dx, dy, dz);
                // Plan never lists layers outside the world, so waiting for them would block the
                // top and bottom chunks for good.
                if (!InWorldY(n.Y)) continue;
                if (!_world.GetChunk(n)) return false;
            }
    return true;
}

void ChunkStreamer::Dispatch() {
    const int r = _world.ViewDistance();
    const std::size_t genCap = static_cast<std::size_t>(std::max(1, _world.Options().maxGenerationsInFlight));
    bool everythingDone = true;
    // One chunk short of the view distance: with r = 8, chunks within 7 that are not yet Rendered
    // count as pending.
    const int sight = std::max(0, r - 1);
    _pendingInSight = 0;
    for (const ChunkKey& key : _plan) {
        VoxelChunk* chunk = _world.GetChunk(key);
        {
            const int dx = key.X - _anchor.X, dz = key.Z - _anchor.Z, dy = key.Y - _anchor.Y;
            if (dx * dx + dz * dz <= sight * sight && std::abs(dy) <= sight &&
                (!chunk || chunk->State() != ChunkState::Rendered))
                ++_pendingInSight;
        }
        if (!chunk) {
            everythingDone = false;
            // Goes on instead of stopping at the cap, since later chunks may still need meshing
            // and the pending count needs the whole plan.
            if (_genInFlight.count(key) || _genInFlight.size() + _genOutbox.size() >= genCap) continue;
            _genInFlight.insert(key);
            _genOutbox.push_back(GenJob{key, _world.TakePendingFor(key)});
            continue;
        }
        const int dx = key.X - _anchor.X, dz = key.Z - _anchor.Z, dy = key.Y - _anchor.Y;
        if (dx * dx + dz * dz > r * r || std::abs(dy) > r) continue;  // generated only as a neighbour
        if (!chunk->NeedsMesh()) continue;
        // Set before the checks below, so a chunk waiting for a slot or a neighbour keeps Dispatch
        // from going idle.
        everythingDone = false;
        // One mesh job per chunk at a time, so an older result cannot arrive after a newer one.
        if (chunk->MeshInFlight() || _meshInFlight + _meshOutbox.size() >= _maxMeshInFlight) continue;
        if (!ReadyToMesh(key)) continue;
        chunk->SetMeshInFlight(true);
        // Cleared when the job is made, not when it returns, so a request set in between is not
        // wiped out.
        chunk->SetNeedsMesh(false);
        // Revision and cells are taken together on the main thread, so the number describes
        // exactly what the worker will read.
        _meshOutbox.push_back(MeshJob{chunk->Revision(), _world.MakeMeshInput(key)});
    }
    // Edited chunks outside the plan (kept for the store) are not re-meshed: they are not drawn.
    if (!_genOutbox.empty()) {
        std::unique_lock lock(_genMutex, std::try_to_lock);
        if (lock.owns_lock()) {
            for (auto& j : _genOutbox) _genQueue.push_back(std::move(j));
            _genOutbox.clear();
            lock.unlock();
            _genWake.notify_one();
        }
    }
    if (!_meshOutbox.empty()) {
        std::unique_lock lock(_meshMutex, std::try_to_lock);
        if (lock.owns_lock()) {
            // Counts only jobs handed over; those still in the outbox are added separately in the
            // cap test above.
            _meshInFlight += _meshOutbox.size();
            const std::size_t n = _meshOutbox.size();
            for (auto& j : _meshOutbox) _meshQueue.push_back(std::move(j));
            _meshOutbox.clear();
            lock.unlock();
            if (n > 1) _meshWake.notify_all();
            else _meshWake.notify_one();
        }
    }
    // Jobs left in an outbox by a busy lock must keep this running, or they would be stranded.
    // Meshes in flight need not, as results are drained even when idle.
    if (everythingDone && _genOutbox.empty() && _meshOutbox.empty()) _idle = true;
}

void ChunkStreamer::DrainResults() {
    {
        std::unique_lock lock(_resultMutex, std::try_to_lock);
        if (!lock.owns_lock()) return;  // a worker is reporting: take them next frame
        // A swap keeps the lock short, and hands the workers the emptied vector with its capacity.
        _inbox.swap(_results);
    }
    for (Result& r : _inbox) {
        if (!r.isMesh) {
            // Erased on failure too, which is what lets Dispatch ask for the chunk again.
            _genInFlight.erase(r.key);
            if (r.chunk) {
                _world.AcceptGenerated(std::move(r.chunk), r.foreign);
            } else {
                for (auto& [target, parts] : r.foreign)
                    for (const PendingVoxel& p : parts) _world.RoutePart(target, p);
            }
            _idle = false;
            continue;
        }
        // Freed before the lookup, so a mesh whose chunk has gone still gives its slot back.
        if (_meshInFlight > 0) --_meshInFlight;
        VoxelChunk* chunk = _world.GetChunk(r.key);
        if (!chunk) continue;
        chunk->SetMeshInFlight(false);
        // A job sent at revision 5 and returned after an edit made it 6 is dropped here and the
        // chunk queued again.
        if (chunk->Revision() != r.revision) {
            chunk->SetNeedsMesh(true);  // edited meanwhile
            _idle = false;
            continue;
        }
        chunk->SetState(ChunkState::Meshed);
        _uploads.push_back(std::move(r.mesh));
    }
    _inbox.clear();
}

void ChunkStreamer::Upload() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int budget = std::min(MaxUploadsPerFrame, _world.Sink().UploadBudget());
    while (!_uploads.empty() && budget-- > 0) {
        ChunkMesh& mesh = _uploads.front();
        VoxelChunk* chunk = _world.GetChunk(mesh.Key);
        // An entry whose chunk was unloaded or is no longer in the Meshed state is skipped, though
        // it still uses up one of the budget.
        if (chunk && chunk->State() == ChunkState::Meshed) {
            if (!_world.HandToSink(std::move(mesh))) break;  // the sink is full this frame
        }
        _uploads.pop_front();
        // Tested after each entry, so one slow upload can overrun the time but the queue still
        // moves on.
        if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() > UploadBudgetMs) break;
    }
}

void ChunkStreamer::UnloadFar() {
    // Wider than the generated radius, so pacing across a chunk border does not unload and
    // regenerate the same chunks: with a view distance of 8, chunks are made out to 9.5 and
    // dropped beyond 11.
    const int keep = _world.ViewDistance() + 3;
    // Keys are collected first so that nothing is unloaded while ForEachChunk is still walking.
    std::vector<ChunkKey> far;
    _world.ForEachChunk([&](const VoxelChunk& c) {
        const ChunkKey& k = c.Key();
        const int dx = k.X - _anchor.X, dz = k.Z - _anchor.Z, dy = k.Y - _anchor.Y;
        if ((dx * dx + dz * dz > keep * keep || std::abs(dy) > keep) && !c.IsModified() && !c.MeshInFlight()) far.push_back(k);
    });
    for (const ChunkKey& k : far) _world.Unload(k);
    // The column records of everything ever generated would grow with the
    // journey: keep the square round the kept chunks, trimmed with some slack
    // so the trim runs only every few chunks crossed.
    const int radius = (keep + 1) * ChunkSize;
    // For a view distance of 8, keep is 11, radius 192 and side 385, giving a limit of 148225 +
    // 37056 = 185281 columns.
    const auto side = static_cast<std::size_t>(2 * radius + 1);
    _world._columns.ForgetFarFrom(_anchor.X * ChunkSize + ChunkSize / 2, _anchor.Z * ChunkSize + ChunkSize / 2, radius,
                                  side * side + side * side / 4);
}

}  // namespace Voxel
