#pragma once
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/ThreadOwner.h"
#include "voxel/meshing/ChunkMesher.h"
#include "voxel/storage/VoxelChunk.h"
#include "voxel/world/PendingVoxel.h"

namespace Voxel {

class VoxelWorld;

// Streams chunks around a point: plans rings nearest first, generates them
// on one generation thread (generator calls never overlap), meshes them on a
// pool of workers and hands the results back to the main thread, which only
// ever try-locks the shared queues, so it never waits for a worker.
class ChunkStreamer {
public:
    ChunkStreamer(VoxelWorld& world, int meshWorkers);
    ChunkStreamer(const ChunkStreamer&) = delete;
    ChunkStreamer& operator=(const ChunkStreamer&) = delete;
    ~ChunkStreamer();

    // Every public call is for the main thread (debug builds assert it).
    // Once per frame.
    void Step(const glm::dvec3& anchor);
    // Something changed that may need new work (an edit, a new chunk).
    void Wake() {
        assert(_mainThread.IsCurrent());
        _idle = false;
    }
    void ForgetPlan() {
        assert(_mainThread.IsCurrent());
        _anchorKnown = false;
    }
    [[nodiscard]] std::size_t GenerationsInFlight() const {
        assert(_mainThread.IsCurrent());
        return _genInFlight.size();
    }
    [[nodiscard]] std::size_t MeshesInFlight() const {
        assert(_mainThread.IsCurrent());
        return _meshInFlight;
    }
    [[nodiscard]] bool Idle() const {
        assert(_mainThread.IsCurrent());
        return _idle && _genInFlight.empty() && _meshInFlight == 0 && _uploads.empty();
    }
    // Chunks the fog leaves in sight (view distance - 1 around the anchor)
    // that are not drawn yet, as of the last frame; and the most seen so far.
    [[nodiscard]] int PendingInSight() const {
        assert(_mainThread.IsCurrent());
        return _pendingInSight;
    }
    [[nodiscard]] int MostPendingInSight() const {
        assert(_mainThread.IsCurrent());
        return _mostPendingInSight;
    }
    void Stop();

private:
    struct GenJob {
        ChunkKey key;
        std::vector<PendingVoxel> pending;  // parts of trees waiting for this chunk
    };
    struct MeshJob {
        std::uint32_t revision;
        MeshInput input;
    };
    struct Result {
        bool isMesh = false;
        ChunkKey key;
        std::unique_ptr<VoxelChunk> chunk;                       // generation
        PendingMap foreign;                                      // parts for other chunks
        std::uint32_t revision = 0;                              // mesh
        ChunkMesh mesh;
    };

    void GenerationLoop();
    void MeshLoop();
    void Push(Result&& r);
    void Plan(const ChunkKey& centre);
    void DrainResults();
    void Dispatch();
    void Upload();
    void UnloadFar();
    bool ReadyToMesh(const ChunkKey& key) const;
    [[nodiscard]] bool InWorldY(int y) const { return y >= _minY && y <= _maxY; }

    VoxelWorld& _world;
    std::shared_ptr<const MeshTypeTable> _types;

    std::mutex _genMutex;
    std::condition_variable _genWake;
    std::deque<GenJob> _genQueue;
    std::mutex _meshMutex;
    std::condition_variable _meshWake;
    std::deque<MeshJob> _meshQueue;
    std::mutex _resultMutex;
    std::vector<Result> _results;
    std::atomic<bool> _stop{false};
    std::vector<std::thread> _threads;

    // Main thread only.
    Engine::ThreadOwner _mainThread;  // the thread that made the streamer (the world's)
    std::vector<GenJob> _genOutbox;
    std::vector<MeshJob> _meshOutbox;
    std::vector<Result> _inbox;
    std::unordered_set<ChunkKey, ChunkKeyHash> _genInFlight;
    std::size_t _meshInFlight = 0;
    std::deque<ChunkMesh> _uploads;
    std::vector<ChunkKey> _plan;  // generation set, nearest first
    ChunkKey _anchor{};
    bool _anchorKnown = false;
    bool _idle = false;
    int _minY = 0, _maxY = 0;
    std::size_t _maxMeshInFlight = 8;
    int _pendingInSight = 0, _mostPendingInSight = 0;
};

}  // namespace Voxel
