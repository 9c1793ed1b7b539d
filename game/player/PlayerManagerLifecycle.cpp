#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/input/InputControllerBase.h"
#include "game/player/PlayerManager.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

namespace {
// The cached instance behind Instance(); one player per world scene.
PlayerManager* playerManager = nullptr;
}  // namespace

PlayerManager* PlayerManager::Instance() {
    if (playerManager) return playerManager;
    if (auto* environment = Voxel::VoxelEnvironment::Instance()) {
        return dynamic_cast<PlayerManager*>(environment->characterController);
    }
    return nullptr;
}

void PlayerManager::OnEnable() {
    if (!playerManager) playerManager = this;
    // Every enable starts in first person placing blocks; only the values
    // change, the rigs and the camera's parent stay as they are.
    _virtualCamera = _virtualCameraFirstPerson;
    ModeCamera = Brickvale::ModeCamera::FirstPerson;
    SetCurrentAction(Brickvale::CurrentAction::Block);
    Voxel::VoxelEnvironment* environment = Voxel::VoxelEnvironment::Instance();
    if (!environment) return;
    _env = environment;
    environment->characterController = this;
    SubscribeOriginShift();
}

void PlayerManager::SubscribeOriginShift() {
    UnsubscribeOriginShift();
    Voxel::VoxelWorld* world = World();
    if (!world) return;
    _shiftWorld = world;
    // Disabled for the shift itself; a body that waits for its chunk keeps waiting.
    _shiftPreListener = world->OnOriginShiftPre.AddListener([this](bool& allow) {
        allow = true;
        _disabledForShift = Enabled();
        SetEnabled(false);
    });
    _shiftPostListener = world->OnOriginShiftPost.AddListener([this](const glm::dvec3&) {
        if (!_disabledForShift) return;
        _disabledForShift = false;
        SetEnabled(true);
    });
}

void PlayerManager::UnsubscribeOriginShift() {
    if (!_shiftWorld) return;
    // The environment may already be gone with its world.
    if (Env() && Voxel::VoxelEnvironment::Instance() == Env() && &Env()->World() == _shiftWorld) {
        _shiftWorld->OnOriginShiftPre.RemoveListener(_shiftPreListener);
        _shiftWorld->OnOriginShiftPost.RemoveListener(_shiftPostListener);
    }
    _shiftWorld = nullptr;
    _shiftPreListener = _shiftPostListener = 0;
}

void PlayerManager::StartInWorld() {
    Voxel::VoxelWorld* world = World();
    if (!world) return;  // a scene without a voxel world has nothing to wait for
    CreateUnderwaterOverlay();
    ReportSaveCount();
    SetEnabled(false);
    _saveGame = true;
    _playingLandingSound = true;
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
    // Whether a saved world was loaded is known once the world is initialised.
    // A returning player goes back to where they left; without a usable
    // place, to the flat-ground search.
    KeepPlaceWithWorldSaves();
    if (!RestoreSavedPlace()) StartOnFlatGround();
    if (_virtualCamera) {
        _mouseLook.Init(&GetTransform(), &_virtualCamera->GetTransform(), _inputController);
        _lookReady = true;
    }
    // The body may stand in a chunk that is not generated yet: it stays put
    // until the chunk is there and rendered, then is freed onto the surface.
    WaitForCurrentChunk();
    _canHit = true;
}

void PlayerManager::StartOnFlatGround() {
    Voxel::VoxelWorld* world = World();
    if (_startedOnFlat || !world || !StartOnFlat || !world->Generator()) return;
    _startedOnFlat = true;
    PlaceOnFlat();
}

void PlayerManager::SetFocus() {
    if (_inputController) _inputController->Focused = true;
}

void PlayerManager::OnDestroy() {
    if (playerManager == this) playerManager = nullptr;
    UnsubscribeOriginShift();
    ForgetPlaceListener();
    if (_reportListener) GetRuntime().CollectReport.RemoveListener(_reportListener);
    _reportListener = 0;
    StopReport();
    const bool worldAlive = Env() && Voxel::VoxelEnvironment::Instance() == Env();
    if (_chunkRenderedListener != 0 && worldAlive) World()->OnChunkRendered.RemoveListener(_chunkRenderedListener);
    _chunkRenderedListener = 0;
    if (_worldInitializedListener == 0) return;
    if (Env() && Voxel::VoxelEnvironment::Instance() == Env()) World()->OnInitialized.RemoveListener(_worldInitializedListener);
    _worldInitializedListener = 0;
}

}  // namespace Brickvale
