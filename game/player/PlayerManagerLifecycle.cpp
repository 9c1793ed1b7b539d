#include "game/player/PlayerManager.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

void PlayerManager::StartInWorld() {
    Voxel::VoxelWorld* world = World();
    if (!world) return;  // a scene without a voxel world has nothing to wait for
    SetEnabled(false);
    if (world->Initialized()) {
        LateInitialization();
        return;
    }
    _worldInitializedListener = world->OnInitialized.AddListener([this] {
        if (Voxel::VoxelWorld* w = World()) w->OnInitialized.RemoveListener(_worldInitializedListener);
        _worldInitializedListener = 0;
        LateInitialization();
    });
}

void PlayerManager::LateInitialization() {
    // The body may stand in a chunk that is not generated yet: it stays put
    // until the chunk is there and rendered, then is freed onto the surface.
    WaitForCurrentChunk();
}

void PlayerManager::OnDestroy() {
    StopReport();
    // The swing animators sit on the player's own rigs and go with it.
    const bool worldAlive = Env() && Voxel::VoxelEnvironment::Instance() == Env();
    if (_chunkRenderedListener != 0 && worldAlive) World()->OnChunkRendered.RemoveListener(_chunkRenderedListener);
    _chunkRenderedListener = 0;
    if (_worldInitializedListener == 0) return;
    // The environment may already be gone with its world.
    if (Env() && Voxel::VoxelEnvironment::Instance() == Env()) World()->OnInitialized.RemoveListener(_worldInitializedListener);
    _worldInitializedListener = 0;
}

}  // namespace Brickvale
