#include "game/player/PlayerManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/AnimatorHandler.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

void PlayerManager::Awake() {
    // Reserved once: contacts arrive every step and the list is reused.
    allContactPoints.reserve(32);
}

void PlayerManager::Start() {
    Init();
    _rigidbody = GetComponent<Engine::Rigidbody>();
    if (!_animatorHandler) _animatorHandler = GetComponentInChildren<AnimatorHandler>();
    if (landSound.empty()) landSound = "landing_stone";
    if (_rigidbody) _rigidbody->UseGravity = false;  // gravity is applied by the movement
    _minGroundDotProduct = std::cos(glm::radians(_maxGroundAngle));
    _minClimbDotProduct = std::cos(glm::radians(_maxClimbAngle));
    if (const Engine::Camera* camera = RealCamera()) _lastUserCameraNearClipPlane = camera->NearClip;
    _mouseLook._inputController = _inputController;
    ListenToReport();
    StartRoutine(TurnBodyAfterEachStep());
    StartInWorld();
    InitCrosshair();  // after the underwater overlay the start-up made
}

void PlayerManager::Update() {
    if (!World()) {
        // A test ground without a voxel world: movement alone.
        ReadInput();
        UpdateAxis();
    } else {
        UpdateImpl();
        UpdateSimple();
    }
    SaveIfDue();
}

void PlayerManager::LateUpdate() {
    UpdateCrosshair();
    RotateCameraView();
}

void PlayerManager::FixedUpdate() {
    if (!_rigidbody || !WorldInitialized()) return;
    // Out of solid blocks before the physics step: pushed apart from deep
    // inside them, a body can come out on their far side, under the ground.
    if (World()) Unstuck(false);
    PhysicsStepMovement();
    CheckChunkWait();
}

bool PlayerManager::WorldInitialized() const { return !Env() || Env()->initialized(); }

bool PlayerManager::CurrentChunkWaitsForRendering() const {
    Voxel::VoxelWorld* world = World();
    if (!world) return false;
    const glm::dvec3 position = world->ToWorld(glm::dvec3(GetTransform().Position()));
    return world->GetCurrentChunk(position) != nullptr && !world->ChunkIsRendered(position);
}

Engine::Transform* PlayerManager::CameraTransform() const {
    return _camera ? &_camera->GetTransform() : nullptr;
}

bool PlayerManager::ChunkReady() const {
    Voxel::VoxelWorld* world = World();
    if (!world) return true;
    const glm::dvec3 position = world->ToWorld(glm::dvec3(GetTransform().Position()));
    return world->GetCurrentChunk(position) != nullptr && world->ChunkIsRendered(position);
}

void PlayerManager::MoveTo(const glm::vec3& newPosition) {
    // At once for whoever reads the transform this frame (the chunk wait,
    // the camera); the body follows in the next physics step.
    GetTransform().SetPosition(newPosition);
    if (_rigidbody) _rigidbody->MovePosition(newPosition);
}

void PlayerManager::Move(const glm::vec3& deltaPosition) { GetTransform().Translate(deltaPosition); }

void PlayerManager::CheckChunkWait() {
    if (CurrentChunkWaitsForRendering()) WaitForCurrentChunk();
}

void PlayerManager::WaitForCurrentChunk() {
    SetEnabled(false);
    _waitingForChunk = true;
    StartRoutine(WaitChunkRoutine());
}

Engine::Routine PlayerManager::WaitChunkRoutine() {
    // Checked every 0.2 s; after 4 s the body is released anyway.
    for (int waits = 0; waits < 20; ++waits) {
        co_await Engine::Wait(0.2);
        if (ChunkReady()) break;
    }
    Unstuck(true);
    _waitingForChunk = false;
    SetEnabled(true);
}

}  // namespace Brickvale
