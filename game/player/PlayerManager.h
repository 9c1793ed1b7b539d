#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/WorldStyle.h"
#include "game/player/ModeCamera.h"
#include "voxel/binding/VoxelCharacterController.h"

namespace Engine {
class AudioSource;
class Rigidbody;
class GameObject;
}  // namespace Engine

namespace Brickvale {

class InputControllerBase;
class AnimatorHandler;

// The player controller. Its parts live in their own files:
// PlayerManager.cpp (hooks and the chunk wait), PlayerManagerLifecycle.cpp
// (start-up in the world), PlayerManagerInput.cpp (input
// and movement axes), PlayerManagerPhysicsStep.cpp (the physics step),
// PlayerManagerSteps.cpp (ground and step-up search), PlayerManagerRotation.cpp
// (turning the body).
//
// The body is a rigid body whose velocity this component sets once per
// physics step; gravity comes from CustomGravity, never from the body itself.
// The water flags and characterHeight come from the character base; the water
// check sets the flags every frame.
class PlayerManager : public Voxel::VoxelCharacterController, public Engine::CollisionListener {
public:
    // Movement tunables; the scene may override them.
    float _maxWalkSpeed = 5.0f;
    float _maxSwimSpeed = 3.0f;
    float _maxClimbSpeed = 2.0f;
    float _jumpPower = 3.0f;
    float _maxSnapSpeed = 100.0f;
    float _flySpeed = 10.0f;
    float _maxAcceleration = 10.0f;
    float _maxAirAcceleration = 1.0f;
    float _maxClimbAcceleration = 20.0f;
    float _maxSwimAcceleration = 5.0f;
    float _probeDistance = 1.0f;
    Engine::LayerMask _probeMask = Engine::AllLayers;
    float _maxGroundAngle = 25.0f;
    float _gravityCustomForJumping = -9.81f;
    float _maxClimbAngle = 140.0f;
    float _waterDrag = 1.0f;
    float _buoyancy = 1.0f;
    float _swimThreshold = 0.5f;
    float _submergenceOffset = 0.5f;
    float _submergenceRange = 1.0f;
    float _rotationSmoothTime = 0.1f;
    float _maxStepHeight = 1.1f;
    float _stepSearchOvershoot = 0.01f;
    float _rotationSpeed = 10.0f;

    // Height of the water surface over the body (refreshed while in water).
    float _positionWaterSurface = 0.0f;

    Brickvale::ModeCamera ModeCamera = Brickvale::ModeCamera::FirstPerson;

    // Scene wiring. Unset input means nothing is read.
    InputControllerBase* _inputController = nullptr;
    Engine::GameObject* _camera = nullptr;                    // the real camera
    Engine::GameObject* _virtualCameraFirstPerson = nullptr;  // the first-person rig the look turns

    // Raised in each physics step in which the body flies with some velocity.
    Engine::Event<> EventOnFlying;
    // Raised when a hit reached a voxel.
    Engine::Event<> EventOnHitBlock;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision) override { EvaluateCollision(collision); }
    void OnCollisionStay(const Engine::Collision& collision) override { EvaluateCollision(collision); }

    // Per frame: input first, axes at the end of the frame's player routine.
    void ReadInput();
    void UpdateAxis();
    void ToggleFly();

    // Hooks for the world and the block actions.
    void MoveTo(const glm::vec3& newPosition) override;
    void Move(const glm::vec3& deltaPosition) override;
    void WaitForCurrentChunk();

    // Derived state.
    [[nodiscard]] bool OnGround() const { return _groundContactCount > 0; }
    [[nodiscard]] bool OnSteep() const { return _steepContactCount > 0; }
    [[nodiscard]] bool Climbing() const { return _climbContactCount > 0 && _stepsSinceLastJump > 2; }
    [[nodiscard]] bool IsFlying() const { return _isFlying; }
    [[nodiscard]] bool IsMoving() const { return _isMoving; }
    [[nodiscard]] bool DesiresClimbing() const { return _desiresClimbing; }
    [[nodiscard]] float Submergence() const { return _submergence; }
    [[nodiscard]] int StepsSinceLastGrounded() const { return _stepsSinceLastGrounded; }
    [[nodiscard]] int StepsSinceLastJump() const { return _stepsSinceLastJump; }
    [[nodiscard]] glm::vec3 UpAxis() const { return _upAxis; }
    [[nodiscard]] glm::vec3 RightAxis() const { return _rightAxis; }
    [[nodiscard]] glm::vec3 ForwardAxis() const { return _forwardAxis; }
    [[nodiscard]] glm::vec3 ContactNormal() const { return _contactNormal; }
    [[nodiscard]] float StepHeightMargin() const { return _stepHeightMargin; }
    [[nodiscard]] Engine::Rigidbody* Body() const { return _rigidbody; }
    // Set while the body waits for the chunk under it to be rendered.
    [[nodiscard]] bool WaitingForChunk() const { return _waitingForChunk; }

    float _desiresFly = 0.0f;

    // --- Lifecycle, saving, water and sound (PlayerManagerLifecycle.cpp,
    // PlayerManagerSave.cpp, PlayerManagerWater.cpp, PlayerManagerSounds.cpp) ---
    // The one player of the scene: the cached instance, else the voxel
    // world's character controller when it is a PlayerManager.
    static PlayerManager* Instance();
    void OnEnable() override;
    void TogglePlayerManager(bool state) { SetEnabled(state); }
    void SetFocus();
    // Moves the body to _teleportPosition behind the wait panel.
    void Teleport();
    void CheckWaterStatus();
    void CheckDistanceToSurfaceWater();
    // One hit of the swing with the given damage, along the camera's aim.
    void DoHit(int damage);
    void PlayWaterSplashSound() override;

    bool _saveGame = false;
    glm::vec3 _teleportPosition{0.0f};
    Engine::GameObject* _waitPanel = nullptr;
    Engine::GameObject* _pivot = nullptr;  // unset: the body itself
    Engine::GameObject* _underwaterPanel = nullptr;
    // The overlay's private material: what the renderer's underwater pass draws.
    Engine::UnderwaterOverlay _underWaterMat;
    float _waterLevelTop = 0.0f;
    bool _playingLandingSound = false;
    std::string _landingSound;
    AnimatorHandler* _animatorHandler = nullptr;
    bool _canHit = false;
    float _hitRange = 5.0f;
    int _damageRadius = 1;

    // Autosaves that ran since the scene started.
    [[nodiscard]] int SaveCount() const { return _saveCount; }
    // The world position of the body's pivot.
    [[nodiscard]] glm::vec3 CurrentPosition() const;

private:
    // The physics step and its parts.
    void PhysicsStepMovement();
    void CheckChunkWait();
    void EvaluateCollision(const Engine::Collision& collision);
    void UpdateState();
    bool SnapToGround();
    bool CheckSteepContacts();
    void ClearState();
    void AdjustVelocity(float dt);
    void Jump();
    void ApplyGravity(glm::vec3 gravity, float dt);
    bool FindGroundContact(Engine::ContactPoint& ground) const;
    bool FindStep(const Engine::ContactPoint& ground, glm::vec3 direction);
    bool ResolveStepUp(const Engine::ContactPoint& wall, const Engine::ContactPoint& ground);
    glm::vec3 ProbingDirection(glm::vec3 direction) const;

    // Turning the body after each physics step.
    Engine::Routine TurnBodyAfterEachStep();
    void HandleRotationFirstPerson();
    void HandleRotationThirdPerson(float dt);
    Engine::Routine WaitChunkRoutine();

    // Start-up in the world: disabled until the world is initialised and the
    // chunk under the body is ready.
    void StartInWorld();
    void LateInitialization();

    // No voxel world in the scene (a test ground) means nothing to wait for.
    bool WorldInitialized() const;
    bool CurrentChunkWaitsForRendering() const;
    bool ChunkReady() const;
    Engine::Transform* CameraTransform() const;

    Engine::Rigidbody* _rigidbody = nullptr;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _upAxis{0.0f};
    glm::vec3 _rightAxis{0.0f};
    glm::vec3 _forwardAxis{0.0f};
    glm::vec3 _inputDirection{0.0f};
    glm::vec3 _contactNormal{0.0f};
    glm::vec3 _steepNormal{0.0f};
    glm::vec3 _climbNormal{0.0f};
    int _groundContactCount = 0;
    int _steepContactCount = 0;
    int _climbContactCount = 0;
    int _stepsSinceLastGrounded = 0;
    int _stepsSinceLastJump = 0;
    float _minGroundDotProduct = 0.0f;
    float _minClimbDotProduct = 0.0f;
    std::vector<Engine::ContactPoint> allContactPoints;
    bool _desiresClimbing = false;
    float _submergence = 0.0f;
    bool _isFlying = false;
    float _tmpRotationVelocity = 0.0f;
    float _stepHeightMargin = 0.0f;
    Engine::ContactPoint _lastGroundContact;
    bool _hasLastGroundContact = false;
    bool _isMoving = false;
    bool _waitingForChunk = false;
    Engine::ListenerId _worldInitializedListener = 0;

    // Lifecycle, saving, water and sound.
    void SubscribeOriginShift();
    void UnsubscribeOriginShift();
    void StartOnFlatGround();
    void CreateUnderwaterOverlay();
    void PushUnderwaterOverlay();
    void SaveIfDue();
    void UpdateFootstepSounds();
    void ProvideWorldSave();
    Engine::Routine SaveAgainAfter(float seconds);
    Engine::Routine ShowWaitPanel();
    Engine::Routine AllowLandingSoundAfter(float seconds);
    Engine::ListenerId _shiftPreListener = 0;
    Engine::ListenerId _shiftPostListener = 0;
    Voxel::VoxelWorld* _shiftWorld = nullptr;
    Engine::ListenerId _reportListener = 0;
    Engine::AudioSource* _audioSource = nullptr;
    bool _startedOnFlat = false;
    bool _disabledForShift = false;
    bool _cameraInWater = false;
    float _causticsLevel = 99999.0f;
    int _saveCount = 0;
};

}  // namespace Brickvale
