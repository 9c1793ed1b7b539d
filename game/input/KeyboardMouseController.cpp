/*
 * Translates keyboard and mouse actions into the state and commands of the desktop scheme. Init
 * subscribes handlers that either run a command at once or store a value or flag. UpdateInputState
 * turns the stored mouse state into tap, hold, movement and look values, and LatedUpdateInputState
 * clears the one-frame flags. It therefore has to run after the frame's readers of those flags.
 */
#include "game/input/KeyboardMouseController.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/InputDevices.h"
#include "game/input/BuildingPreviewKeys.h"
#include "game/input/BackKeyScreen.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
using Context = Engine::InputAction::CallbackContext;

// Opening a screen throws when the scene lacks it; a key press must not take
// the frame down with it. A scene made without that screen (the tutorial has
// no inventory or shop) simply ignores its key.
template <typename Fn>
void Guarded(const char* what, const UIStack* screen, Fn&& fn) {
    if (!screen) {
        Engine::Log::debug("{}: this scene has no such screen", what);
        return;
    }
    // Only exceptions derived from std::exception stop here; others still leave the handler.
    try {
        fn();
    } catch (const std::exception& e) {
        Engine::Log::error("{}: {}", what, e.what());
    }
}
}  // namespace

void KeyboardMouseController::Init() {
    InputControllerBase::Init();
    // Init can run again on the same object, but the handlers must be added once. Subscribed
    // twice, one press of the build-or-hit key would go from Hit to Block and straight back to
    // Hit.
    if (!_inputController) {
        _inputController = std::make_unique<InputController>();
        Subscribe();
    }
    _inputController->Enable();
}

void KeyboardMouseController::Subscribe() {
    InputController& input = *_inputController;
    const auto onPerformed = [](Engine::InputAction& action, auto handler) { action.Performed.AddListener(handler); };
    const auto onCanceled = [](Engine::InputAction& action, auto handler) { action.Canceled.AddListener(handler); };
    // The handler keeps a reference to the member itself, not to this helper's parameter, so it
    // stays valid after Subscribe returns. It only raises the flag; lowering it is left to
    // LatedUpdateInputState or a Canceled handler.
    const auto setFlag = [&](Engine::InputAction& action, bool& flag) {
        onPerformed(action, [&flag](const Context&) { flag = true; });
    };

    auto movement = input.Movement();
    onPerformed(movement.Move(), [this](const Context& c) { MoveInputAxis = c.ReadValue<glm::vec2>(); });
    onPerformed(movement.CameraMouse(), [this](const Context& c) { MouseInputDelta = c.ReadValue<glm::vec2>(); });
    onPerformed(movement.MouseScrollWheel(),
                [this](const Context& c) { MouseScrollWheel = c.ReadValue<glm::vec2>().y; });
    onPerformed(movement.MousePosition(), [this](const Context& c) { ScreenPosition = c.ReadValue<glm::vec2>(); });

    auto keymap = input.Keymap();
    setFlag(keymap.AnyKey(), AnyKey);
    onPerformed(keymap.KeyJump(), [this](const Context&) {
        FlyUpward = true;
        Jump = true;
    });
    // Only the upward flight ends with the key's release; Jump is not touched here.
    onCanceled(keymap.KeyJump(), [this](const Context&) { FlyUpward = false; });
    onPerformed(keymap.ChangeModeCamera(), [this](const Context&) {
        if (InputPlayer* player = Player()) player->ChangeModeCamera();
    });
    onPerformed(keymap.OpenBuildingShop(),
                [this](const Context&) { Guarded("Open Building Shop", _buildingShop, [this] { ToggleBuildingShop(); }); });
    onPerformed(keymap.ModeBuildOrHit(), [this](const Context&) {
        // The player is looked up on each press, so Subscribe does not need one to exist.
        InputPlayer* player = Player();
        if (!player) return;
        // Placing blocks and filling a building both count as building here;
        // back from hitting, the desktop places blocks (it starts that way).
        const CurrentAction action = player->GetCurrentAction();
        // Build and Block both lead to Hit, but Hit leads only to Block: starting from Build, two
        // presses end in Block. Other actions stay as they are.
        if (action == CurrentAction::Hit) {
            player->SetCurrentAction(CurrentAction::Block);
        } else if (action == CurrentAction::Build || action == CurrentAction::Block) {
            player->SetCurrentAction(CurrentAction::Hit);
        }
    });
    onPerformed(keymap.Setting(), [this](const Context&) {
        // A screen that takes the back key closes on it instead (see BackKey).
        if (_uiManager && dynamic_cast<BackKeyScreen*>(_uiManager->Top())) return;
        Guarded("Setting", _settingPanel, [this] { OpenSettings(); });
    });
    onPerformed(keymap.MiniMap(), [this](const Context&) {
        // M opens the map and closes it again.
        if (InputPlayer* player = Player()) player->ToggleMiniMap(!player->IsInMiniMap());
    });
    onPerformed(keymap.ActiveCursor(), [this](const Context&) {
        ActiveCursor = true;
        // The character stays in this state until UpdateInputState sees a left click outside the
        // UI.
        if (Voxel::VoxelCharacterController* character = Character()) character->isInteracting = true;
    });
    setFlag(keymap.FlyDown(), FlyDown);
    onCanceled(keymap.FlyDown(), [this](const Context&) { FlyDown = false; });
    setFlag(keymap.ToggleFly(), ToggleFly);
    onPerformed(keymap.ToggleInventory(), [this](const Context&) {
        // I opens the inventory and, while it is on top, closes it the way its close button does.
        if (_uiManager && _inventoryManager && _uiManager->Top() == _inventoryManager) {
            if (auto* open = dynamic_cast<BackKeyScreen*>(_inventoryManager)) open->CloseByBackKey();
            // The key counts as handled even if the inventory on top is no BackKeyScreen, so it is
            // not toggled a second time.
            return;
        }
        Guarded("ToggleInventory", _inventoryManager, [this] { ToggleInventory(); });
    });
    setFlag(keymap.BoxFirst(), BoxFirst);
    setFlag(keymap.BoxSecond(), BoxSecond);
    setFlag(keymap.BoxThree(), BoxThree);
    setFlag(keymap.ActionToolSaveModel(), ActionToolSaveModel);

    auto mouse = input.Mouse();
    onPerformed(mouse.Right(), [this](const Context&) {
        // Two flags, because a press and release may both arrive before the next update.
        // RightMouseHeld is then false again, while RightMouse still reports the click.
        RightMouse = true;
        RightMouseHeld = true;
    });
    onCanceled(mouse.Right(), [this](const Context&) { RightMouseHeld = false; });
    setFlag(mouse.Left(), LeftMouse);

    auto testing = input.ForTesting();
    setFlag(testing.ActionTesting(), ActionTesting);
    setFlag(testing.ActionLoadModel(), ActionLoadModel);

    // The cast gives null when there is no character or when it does not implement
    // InputBuildingPreview.
    SubscribeBuildingPreviewKeys(input, [this] { return dynamic_cast<InputBuildingPreview*>(Character()); });
    // The pairs hold the addresses of the command members, not copies of their functions. A
    // command assigned after Init is therefore still found when its key is pressed.
    for (auto [name, command] : {std::pair{"Construction/Finish Building", &_finishBuildingCommand},
                                 std::pair{"Construction/Remove Building", &_removeBuildingCommand}}) {
        // An asset without this action just leaves the command without a key.
        if (Engine::InputAction* action = input.asset().FindAction(name))
            action->Performed.AddListener([command = command](const Context&) {
                if (*command) (*command)();
            });
    }

    auto tool = input.ToolModel();
    setFlag(tool.ModeSelect(), ModeSelect);
    onPerformed(tool.ReplaceAllHighlight(), [this](const Context&) {
        if (ToolModel) ToolModel->ReplaceAllHighlight();
    });
    onPerformed(tool.ReplaceByArea(), [this](const Context&) {
        if (ToolModel) ToolModel->ReplaceByArea();
    });
}

void KeyboardMouseController::UpdateInputState() {
    // The device's current position replaces the one the handler stored; without devices the
    // stored one stays.
    if (const Engine::InputDevices* devices = Engine::InputDevices::Current())
        ScreenPosition = devices->MousePosition();
    // A click on the UI must not also tap the world behind it. LeftMouse is dropped at the end of
    // the frame either way, so such a click does not become a tap later.
    if (LeftMouse && !IsPointerOverUI(Engine::InputDevices::MousePointerId)) {
        SetDoTap(true);
        if (Voxel::VoxelCharacterController* character = Character()) character->isInteracting = false;
    }
    if ((RightMouse || RightMouseHeld) && !IsPointerOverUI(Engine::InputDevices::MousePointerId)) SetDoHold(true);
    anyAxisButtonPressed = MoveInputAxis.x != 0.0f || MoveInputAxis.y != 0.0f;
    // MouseLook and InputProvider read the look delta from this field, not from MouseInputDelta.
    CurrentRotateDeltaInput = MouseInputDelta;
    UpdateTargetVoxel();
}

void KeyboardMouseController::LatedUpdateInputState() {
    // FlyUpward, FlyDown and RightMouseHeld are left out on purpose: they last as long as the key
    // or button is down, and their Canceled handlers clear them.
    SetDoTap(false);
    RightMouse = false;
    LeftMouse = false;
    ActionTesting = false;
    AnyKey = false;
    SetDoHold(false);
    BoxFirst = false;
    BoxSecond = false;
    BoxThree = false;
    ActionToolSaveModel = false;
    ToggleFly = false;
    ActionLoadModel = false;
    ActiveCursor = false;
    ModeSelect = false;
}

}  // namespace Brickvale
