#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "game/building/AutoBuildingPlayer.h"
#include "engine/render/WorldStyle.h"
#include "game/input/CurrentAction.h"
#include "game/input/InputHooks.h"
#include "game/input/ModeCamera.h"
#include "game/input/MouseLook.h"
#include "game/player/PlayerToolBar.h"
#include "game/state/TypeCoin.h"
#include "voxel/binding/VoxelCharacterController.h"

namespace Engine {
class Animator;
class AudioSource;
class Rigidbody;
class GameObject;
class CrosshairMarker;
class Text;
}  // namespace Engine

namespace Brickvale {

class InputControllerBase;
class OrbitCameraRig;
class UIManager;
class UIStack;
class AnimatorHandler;
class AutoBuilding;
class ToolModel;
class BuildingChoice;
class ConstructionPopups;
class PlayerHitTarget;

// The player controller. Its parts live in their own files:
// PlayerManager.cpp (hooks and the chunk wait), PlayerManagerLifecycle.cpp
// (start-up in the world), PlayerManagerInput.cpp (input
// and movement axes), PlayerManagerPhysicsStep.cpp (the physics step),
// PlayerManagerSteps.cpp (ground and step-up search), PlayerManagerRotation.cpp
// (turning the body), PlayerManagerCamera.cpp (camera modes, mini-map,
// look, the near plane underground), PlayerManagerCrosshair.cpp,
// PlayerManagerActions.cpp (the current action and the per-frame routine),
// PlayerManagerBuild.cpp (placing a block), PlayerManagerHit.cpp (the swing),
// PlayerManagerPreview.cpp (the building preview), PlayerManagerConstruction.cpp
// (outline voxels, finishing and removal), PlayerManagerTapBuild.cpp (filling
// outline voxels by taps) and PlayerManagerConstructionFeedback.cpp.
//
// The body is a rigid body whose velocity this component sets once per
// physics step; gravity comes from CustomGravity, never from the body itself.
// The water flags and characterHeight come from the character base; the water
// check sets the flags every frame.
class PlayerManager : public Voxel::VoxelCharacterController,
                      public Engine::CollisionListener,
                      public InputPlayer,
                      public InputBuildingPreview,
                      public AutoBuildingPlayer {
public:
    // Movement tunables; the scene may override them.
    float _maxWalkSpeed = 5.0f;
    float _maxSwimSpeed = 3.0f;
    float _maxClimbSpeed = 2.0f;
    float _jumpPower = 3.0f;
    float _maxSnapSpeed = 100.0f;
    float _flySpeed = 10.0f;  // vertical: this × the fixed step, in units per second
    // Horizontal flight; by default no faster than walking through the air.
    float _maxFlySpeed = 5.0f;
    float _maxFlyAcceleration = 1.0f;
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
    Engine::GameObject* _virtualCamera = nullptr;             // the rig the camera is under in play
    Engine::GameObject* _virtualCameraFirstPerson = nullptr;  // the first-person rig the look turns
    Engine::GameObject* _virtualCameraThirdPerson = nullptr;  // carries an OrbitCameraRig
    Engine::GameObject* _virtualCameraMiniMap = nullptr;
    Engine::GameObject* _virtualCameraForBuilding = nullptr;
    Engine::GameObject* _modelFirstPerson = nullptr;
    Engine::GameObject* _modelThirdPerson = nullptr;
    Engine::GameObject* _pickaxeFirstPerson = nullptr;
    Engine::GameObject* _pickaxeThirdPerson = nullptr;
    Engine::GameObject* _blockFirstPerson = nullptr;
    Engine::GameObject* _blockThirdPerson = nullptr;
    Engine::GameObject* _effectImpact = nullptr;
    PlayerHitTarget* _hitTarget = nullptr;  // creatures the swing may strike before a block
    Engine::GameObject* _highlightAutoBuilding = nullptr;
    Engine::GameObject* _handTouchAnimation = nullptr;
    PlayerToolBar* _toolBar = nullptr;
    UIManager* _uiManager = nullptr;
    UIStack* _miniMap = nullptr;
    // Play sounds by clip name; the cancel sound of a refused placement.
    std::string cancelSound = "cancel";

    float MaxDistance = 100.0f;
    MouseLook _mouseLook;  // the look controller
    Engine::GameObject* crosshair = nullptr;
    Engine::CrosshairMarker* crosshairMat = nullptr;
    int forceUpdateCrosshair = 0;
    int CrosshairCasts = 0;  // crosshair rays cast so far
    float _lastUserCameraNearClipPlane = 0.1f;
    bool _isInMinimap = false;
    bool _previewBuilding = false;
    bool _modeSelect = false;
    glm::vec3 _currentPosition{0.0f};
    float _lastHitButtonPressed = 0.0f;
    // The mode the mini-map screen remembered when it opened.
    Brickvale::ModeCamera _modeBeforeMiniMap = Brickvale::ModeCamera::FirstPerson;

    // Raised in each physics step in which the body flies with some velocity.
    Engine::Event<> EventOnFlying;
    // Raised when a hit reached a voxel.
    Engine::Event<> EventOnHitBlock;
    Engine::Event<> EventOnPlaceBlock;
    Engine::Event<> EventOnDoBuild;
    // Raised when a building's construction is complete.
    Engine::Event<> EventOnCompleteBuilding;
    // Raised when a tap on the open mini map chose a teleport target (a scene position).
    Engine::Event<glm::vec3> EventOnTeleportTarget;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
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

    // Camera modes and the look.
    void ChangeModeCamera() override;
    [[nodiscard]] Brickvale::ModeCamera GetModeCamera() const override { return ModeCamera; }
    void ToggleMiniMap(bool isOpen) override;
    [[nodiscard]] bool IsInMiniMap() const override { return _isInMinimap; }
    void RotateCameraView();
    void CharacterChangedXZPosition(const glm::dvec3& newPosition) override;
    void UpdateLook() override;
    void GoHomeUIManager();
    // Back from the overhead rig to the mode's own, leaving the screens alone
    // (the map screen left the stack some other way).
    void LeaveMiniMapView();
    // The mini-map screen closing: back to the mode it remembered.
    void OnMiniMapClosed();

    // The crosshair.
    // A tap on a block past the reach: the crosshair shows it for a moment
    // and a soft sound plays; the reach itself is unchanged.
    void SignalOutOfReach();
    [[nodiscard]] bool ShowsOutOfReach() const;
    int OutOfReachSignals = 0;
    glm::vec4 crosshairOutOfReachColor{1.0f, 0.35f, 0.3f, 1.0f};
    float outOfReachSeconds = 0.6f;
    std::string outOfReachSound = "out_of_reach";
    void InitCrosshair();
    void ResetCrosshairPosition();
    void UpdateCrosshairScreenPosition();
    void UpdateCrosshair();

    // The current action and the per-frame routine.
    [[nodiscard]] Brickvale::CurrentAction CurrentAction() const { return _currentAction; }
    void SetCurrentAction(Brickvale::CurrentAction value) override;
    [[nodiscard]] Brickvale::CurrentAction GetCurrentAction() const override { return _currentAction; }
    void UpdateImpl();
    void UseToolModelKeys(const InputControllerBase& in, int damageRadius);
    void UpdateSimple();
    [[nodiscard]] Engine::Ray GetCameraRay() const;
    void DoBuild(glm::vec3 cameraPosition, glm::vec3 forward);

    void ResetCanHit() { _canHit = true; }
    [[nodiscard]] bool CanHit() const { return _canHit; }
    [[nodiscard]] const Engine::Ray& RayForHit() const { return _rayForHit; }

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
    // One hit of the swing with the given damage, along the last tap's aim.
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

    // --- Construction: the preview, outline voxels, filling, finishing and removal ---
    AutoBuilding* _autoBuilding = nullptr;
    // The model authoring tools; set only in the authoring mode, so in play
    // their keys (the digits among them) do nothing here.
    ToolModel* _toolModel = nullptr;
    Engine::GameObject* _warningOverlapBuilding = nullptr;  // carries a FrameMarker
    Engine::GameObject* _effectFireworks = nullptr;          // a ParticleEffect, fired on completion
    Engine::GameObject* _fillPop = nullptr;                  // a BoxMarker that pops on a filled cell
    Engine::Text* _finishBuildingTextAmount = nullptr;
    UIStack* _modelPreview = nullptr;
    std::vector<int> _bitWaiting;
    int CurrentBuilding = -1;
    bool _modelBuildPreview = false;
    glm::dvec3 _modelBuildPreviewPosition{0.0};  // world position of the target cell's centre
    int _buildRotationDegrees = 0;
    // The fog of the building camera and of play.
    float _fogDistancePreview = 800.0f;
    float _fogDistancePlay = 250.0f;

    void SetBuildingChoice(BuildingChoice* choice) { _buildingChoice = choice; }
    [[nodiscard]] BuildingChoice* GetBuildingChoice() const { return _buildingChoice; }
    void SetConstructionPopups(ConstructionPopups* popups) { _popups = popups; }

    void ChangeModeCameraPreviewBuilding();
    void ModelBuildPreviewUpdate(bool updatePosition);
    bool StartBuildingModel();
    bool ModelPreviewCancel();
    [[nodiscard]] bool InModelBuildPreview() const { return _modelBuildPreview; }
    // Gold for finishing the chosen building at once: bits × 10.
    [[nodiscard]] int FinishAtOncePrice() const;
    // The record origin the preview would place at now.
    [[nodiscard]] glm::ivec3 PreviewOrigin() const;
    // The preview's commands (its buttons and keys).
    void EnterBuildingPreview() override;
    void RotateBuildingPreview() override;
    void PlaceBuildingPreview() override;
    void PlaceAndFinishBuildingPreview() override;
    void CancelBuildingPreview() override;

    void PushToBitWaiting(const std::vector<int>& bits, int recordIndex) override;
    void AutoFillBlock(const std::vector<int>& bits, int recordIndex);
    void BeginBuilding(int recordIndex) override;
    void BeginRemoveBuilding(int recordIndex);
    void DoTapHighlightBlock();
    void DoReplaceInAutoBuilding();
    // Whether a tap at the screen point goes to the highlight cube: its
    // screen distance, depth included, is below 100.
    [[nodiscard]] bool TapReachesHighlight(glm::vec2 screenPosition) const;
    [[nodiscard]] int RunningCompletions() const { return static_cast<int>(_completing.size()); }
    // Whether the current building is still to be filled: placed, not
    // finished, and neither completing nor being taken down.
    [[nodiscard]] bool CurrentBuildingUnderWay() const;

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

    // Camera helpers.
    Engine::Routine ShowFirstPersonModelAfter(float seconds);
    void ActivateRig(Engine::GameObject* rig);
    Engine::Camera* RealCamera() const;
    OrbitCameraRig* OrbitRig() const;
    void SetMiniMapFog(float distance);
    void ShowCloudsOverMap(bool shown);
    // The distance the aim ray's origin moves forward: camera to body.
    float CameraToBodyDistance() const;
    Voxel::Ray ToVoxelRay(const Engine::Ray& ray, float forwardOffset) const;
    Voxel::ColliderId OwnColliderId() const;
    Engine::LayerMask VoxelLayerMask() const;
    void PlayCancelSound();
    void ListenToReport();
    void StopReport();
    Engine::ListenerId _playerReportListener = 0;
    // The last block placed by hand in this run, and what the screen's centre
    // looks at: the report's way of finding a block again after a restart.
    struct PlacedBlock {
        glm::ivec3 Cell{0};
        std::string Block;
    };
    std::optional<PlacedBlock> _lastPlaced;
    [[nodiscard]] std::optional<PlacedBlock> LookedAtBlock() const;

    Brickvale::CurrentAction _currentAction = Brickvale::CurrentAction::Block;
    Engine::Ray _rayForHit;
    bool _lookReady = false;  // the look controller was initialised with a rig

    glm::vec3 _lastCrosshairCameraPosition{0.0f};
    glm::quat _lastCrosshairCameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::ListenerId _chunkRenderedListener = 0;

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

    // Construction.
    Engine::Routine AutoCompleteBuilding(std::shared_ptr<int> index);
    Engine::Routine AutoRemoveBuilding(std::shared_ptr<int> index);
    // Fills the outline voxel at a world cell (C); queued is the cell given
    // to the auto-builder when few bits wait.
    void FillOutline(glm::ivec3 cell, glm::vec3 queued, const Voxel::VoxelHitInfo& cameraHit);
    void FinishManualBuilding(int recordIndex);
    void PayCompletion(int recordIndex);
    void ShowHighlightAtBit(int recordIndex, int bit);
    void HideHighlight();
    void SetProgress(int amount, int total);
    void HideProgress();
    void PlayFillPop(glm::ivec3 cell);
    void PlayFireworks(glm::ivec3 cell);
    void PlayInterfaceSound(int id);
    void ShowNotEnoughCoin(TypeCoin typeCoin);
    void SetConstructionFog(float distance);
    void MovePlayerNextTo(glm::ivec3 origin, glm::ivec3 size);
    void RemoveRecord(int recordIndex);
    std::shared_ptr<int> TrackRecord(int recordIndex);
    void ForgetRecord(const std::shared_ptr<int>& handle);
    [[nodiscard]] glm::vec3 HighlightWorldCell() const;
    BuildingChoice* _buildingChoice = nullptr;
    ConstructionPopups* _popups = nullptr;
    // Record indexes held by running routines; they follow removals.
    std::vector<std::shared_ptr<int>> _trackedRecords;
    std::vector<std::shared_ptr<int>> _completing;
    std::vector<std::shared_ptr<int>> _removing;
    bool _highlightShown = false;

    // Lifecycle, saving, water and sound.
    void SubscribeOriginShift();
    void UnsubscribeOriginShift();
    void StartOnFlatGround();
    // The returning player's place (PlayerManagerPlace.cpp).
    void KeepPlaceWithWorldSaves();
    void ForgetPlaceListener();
    bool RestoreSavedPlace();
    [[nodiscard]] bool RestoredPlaceIsBuried() const;
    void CreateUnderwaterOverlay();
    void PushUnderwaterOverlay();
    void SaveIfDue();
    void UpdateFootstepSounds();
    void ReportSaveCount();
    Engine::Routine SaveAgainAfter(float seconds);
    Engine::Routine ShowWaitPanel();
    Engine::Routine AllowLandingSoundAfter(float seconds);
    Engine::ListenerId _shiftPreListener = 0;
    Engine::ListenerId _shiftPostListener = 0;
    Voxel::VoxelWorld* _shiftWorld = nullptr;
    Engine::ListenerId _reportListener = 0;
    Engine::AudioSource* _audioSource = nullptr;
    bool _startedOnFlat = false;
    double _outOfReachUntil = -1.0;
    bool _checkRestoredPlace = false;  // a restored place is checked once its chunk is ready
    bool _placeSettled = false;        // the body stands where it belongs: its place may be saved
    Engine::ListenerId _savingListener = 0;
    Voxel::VoxelWorld* _savingWorld = nullptr;
    bool _disabledForShift = false;
    bool _cameraInWater = false;
    float _causticsLevel = 99999.0f;
    int _saveCount = 0;
};

}  // namespace Brickvale
