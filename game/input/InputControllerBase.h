#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "game/input/InputController.h"
#include "game/input/InputHooks.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/binding/VoxelInputController.h"

namespace Brickvale {

class UIManager;
class UIStack;

// The base of both input schemes and the one place the game reads input.
// Each frame the active scheme fills the input-state record below; one-frame
// flags are cleared by its late step. The voxel environment drives both
// steps once it has called Init. Screen points (ScreenPosition) have
// their origin at the bottom left of the window, y up.
class InputControllerBase : public Voxel::VoxelInputController {
public:
    static constexpr int NamedButtonCount = 32;
    struct NamedButtonState {
        bool Down = false;
        bool Pressed = false;
        bool Released = false;
    };

    // The input-state record.
    glm::vec2 MoveInputAxis{0.0f};
    bool anyAxisButtonPressed = false;
    bool Jump = false;  // cleared only by the player controller
    glm::vec2 CurrentRotateDeltaInput{0.0f};
    float MouseScrollWheel = 0.0f;
    glm::vec2 ScreenPosition{0.0f};
    bool Focused = true;
    bool AnyKey = false;

    bool DoHold() const { return _doHold; }
    void SetDoHold(bool value) { _doHold = value; }
    bool DoTap() const { return _doTap; }
    void SetDoTap(bool value) { _doTap = value; }

    float clickTime = 0.2f;

    // Whether input is live (set by Init); distinct from the component's
    // own switch, which decides whether the steps run at all.
    virtual bool enabled() const { return _inputEnabled; }
    virtual void SetInputEnabled(bool value) { _inputEnabled = value; }

    Voxel::VoxelHitInfo TargetVoxelHitInfo;
    Engine::LayerMask TargetHitLayerMask = Engine::AllLayers;
    bool TargetOnBlock = false;
    bool ActionTesting = false;
    bool ActionBuildModel = false;
    bool ActionPreviewModel = false;
    bool SaveGame = false;
    bool BoxFirst = false;
    bool BoxSecond = false;
    bool BoxThree = false;
    bool ActionToolSaveModel = false;
    bool FlyUpward = false;
    bool FlyDown = false;
    bool ToggleFly = false;
    bool ActionLoadModel = false;
    bool ActiveCursor = false;
    bool ModeSelect = false;
    bool Initialized = false;

    // Editor-set references.
    UIManager* _uiManager = nullptr;
    UIStack* _inventoryManager = nullptr;
    UIStack* _buildingShop = nullptr;
    UIStack* _settingPanel = nullptr;

    virtual bool Initialize() { return true; }
    virtual void UpdateInputState() = 0;
    virtual void LatedUpdateInputState() = 0;
    // Called once by the world engine at the end of its initialisation.
    void Init() override;
    // The camera's ray through ScreenPosition; throws std::runtime_error
    // when there is no camera.
    virtual Engine::Ray GetCameraRay() const;
    virtual void HandleFly(bool isFlying);
    // The touch scheme's control set: 1 building, 2 hitting; other schemes have none.
    virtual void HandleMode(int /*mode*/) {}
    // Whether the look delta comes from a finger on the screen (else a mouse, in pixels).
    [[nodiscard]] virtual bool TouchLook() const { return false; }
    virtual void SetProgressBuilding(int amount, int total);
    virtual void DeactiveProgressBuilding();

    // Named buttons are never filled: every button the game knows is a flag
    // of the record.
    bool GetButton(int code) const;
    bool GetButtonDown(int code) const;
    bool GetButtonUp(int code) const;
    bool GetButtonClick(int code) const;

    // Throw std::runtime_error when the screen stack or the screen is unset.
    void ToggleInventory();
    void ToggleBuildingShop();
    void OpenSettings();

    InputController* Controller() const { return _inputController.get(); }
    Voxel::VoxelEnvironment* World() const { return _env; }
    bool IgnoresThisFrame() const { return _ignoreThisFrame; }

    // The per-frame and late per-frame steps.
    void EngineUpdate() override;
    void EngineLateUpdate() override;
    void OnDisable() override;

protected:
    // Aim at the voxel under ScreenPosition and highlight it.
    void UpdateTargetVoxel();
    // Whether the pointer (mouse or a touch id) is over the interface.
    static bool IsPointerOverUI(int pointerId);
    Voxel::VoxelCharacterController* Character() const { return _env ? _env->characterController : nullptr; }
    InputPlayer* Player() const { return dynamic_cast<InputPlayer*>(Character()); }

    std::vector<NamedButtonState> _buttons;
    std::unique_ptr<InputController> _inputController;
    Voxel::VoxelEnvironment* _env = nullptr;
    Engine::Camera* _camera = nullptr;
    int _rangeTargetHit = 100;
    bool _ignoreThisFrame = false;

private:
    void PushScreen(const UIStack* screen, const char* what);

    bool _doHold = false;
    bool _doTap = false;
    bool _inputEnabled = false;
};

}  // namespace Brickvale
