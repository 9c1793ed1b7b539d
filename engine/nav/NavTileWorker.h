#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/nav/NavTileBuilder.h"

namespace Engine {

struct NavTileJob {
    glm::ivec2 Tile{0};
    int Revision = 0;
    SolidCells Cells;
};

struct NavTileResult {
    glm::ivec2 Tile{0};
    int Revision = 0;
    std::optional<NavTileData> Data;  // empty: nothing walkable in the tile
};

// Builds tiles on a thread of its own from cells the main thread copied out.
// It never sees the mesh: finished tiles wait until the main thread takes them.
class NavTileWorker {
public:
    NavTileWorker(NavSettings settings, NavBounds bounds);
    ~NavTileWorker();
    NavTileWorker(const NavTileWorker&) = delete;
    NavTileWorker& operator=(const NavTileWorker&) = delete;

    void Post(NavTileJob job);
    // Moves the finished tiles to `out` without waiting: false (and nothing
    // moved) while the worker holds the lock.
    bool TakeFinished(std::vector<NavTileResult>& out);

private:
    void Run();

    const NavSettings _settings;
    const NavBounds _bounds;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<NavTileJob> _jobs;
    std::vector<NavTileResult> _finished;
    bool _stopping = false;
    std::thread _thread;  // last: starts once the rest is ready
};

}  // namespace Engine
