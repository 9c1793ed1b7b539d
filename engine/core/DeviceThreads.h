#pragma once
#include <algorithm>
#include <thread>

namespace Engine {

// Chunk workers for this device: `asked` when above 0, else one per core with
// a core left to the main thread. The browser's threads come from a pool made
// at page load (room for BRICKVALE_WEB_CHUNK_WORKERS and the game's few other
// threads); a thread beyond it would wait for the main thread, which waits for it.
inline int ChunkWorkersForDevice(int asked) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int workers = asked > 0 ? asked : std::max(1, cores - 1);
#if defined(BRICKVALE_WEB_CHUNK_WORKERS)
    return std::min(workers, BRICKVALE_WEB_CHUNK_WORKERS);
#else
    return workers;
#endif
}

}  // namespace Engine
