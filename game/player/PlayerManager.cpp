#include "game/player/PlayerManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/MovementWorld.h"

namespace Brickvale {

void PlayerManager::Awake() {
    // Reserved once: contacts arrive every step and the list is reused.
    allContactPoints.reserve(32);
}

void PlayerManager::Start() {
    _rigidbody = GetComponent<Engine::Rigidbody>();
    if (_rigidbody) _rigidbody->UseGravity = false;  // gravity is applied by the movement
    _minGroundDotProduct = std::cos(glm::radians(_maxGroundAngle));
    _minClimbDotProduct = std::cos(glm::radians(_maxClimbAngle));
    StartRoutine(TurnBodyAfterEachStep());
}

void PlayerManager::Update() {
    // Until the block-action routine owns the frame, movement reads its input here.
    ReadInput();
    UpdateAxis();
}

void PlayerManager::FixedUpdate() {
    if (!_rigidbody || !WorldInitialized()) return;
    PhysicsStepMovement();
    CheckChunkWait();
}

bool PlayerManager::WorldInitialized() const { return !_world || _world->Initialized(); }

Engine::Transform* PlayerManager::CameraTransform() const {
    return _camera ? &_camera->GetTransform() : nullptr;
}

void PlayerManager::MoveTo(glm::vec3 newPosition) {
    if (_rigidbody) {
        _rigidbody->MovePosition(newPosition);
    } else {
        GetTransform().SetPosition(newPosition);
    }
}

void PlayerManager::Move(glm::vec3 deltaPosition) { GetTransform().Translate(deltaPosition); }

void PlayerManager::CheckChunkWait() {
    if (!_world) return;
    const glm::vec3 position = GetTransform().Position();
    if (_world->ChunkExists(position) && !_world->ChunkRendered(position)) WaitForCurrentChunk();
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
        const glm::vec3 position = GetTransform().Position();
        if (!_world || (_world->ChunkExists(position) && _world->ChunkRendered(position))) break;
    }
    if (_world) {
        glm::vec3 position = GetTransform().Position();
        _world->Unstuck(position);
        GetTransform().SetPosition(position);
    }
    _waitingForChunk = false;
    SetEnabled(true);
}

}  // namespace Brickvale
