/*
 * Turns touches, on-screen buttons and keys into the flags and vectors that stand for the player's
 * input. Input callbacks mostly record what happened; UpdateInputState then settles whether a
 * finger is on the world or the UI, and takes the look delta and the targeted voxel from it.
 * ResetAction ends a touch and tells a tap from a look. LatedUpdateInputState clears one-frame
 * flags, so it has to run after their readers. The rest wires and animates buttons, opens screens
 * and shows building progress.
 */
#include "game/input/DualTouchController.h"

#include "game/input/BuildingPreviewKeys.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/input/TouchJoystick.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/services/RemoteConfigControl.h"
#include "game/services/SoundManager.h"
#include "game/state/DataManager.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
using Context = Engine::InputAction::CallbackContext;

void PlayClick() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio(0);
}

// A button that is not set is skipped, which spares WireButtons a check for most of its buttons.
void OnClick(Engine::Button* button, std::function<void()> action) {
    if (button) button->OnClick.AddListener(std::move(action));
}

void ShowObject(Engine::GameObject& object, bool visible) {
    object.SetActive(visible);
}

}  // namespace

void DualTouchController::OnEnable() {
    if (!_inputController) {
        // Made once and kept, because the listeners sit on its actions; later enables only switch
        // it on again.
        _inputController = std::make_unique<InputController>();
        Subscribe();
    }
    _inputController->Enable();
}

void DualTouchController::Start() {
    WireButtons();
}

bool DualTouchController::Initialize() {
    // Missing devices or a missing joystick are passed over, and the result is still true.
    if (Engine::InputDevices* devices = Engine::InputDevices::Current()) devices->EnableFingerEvents();
    if (_touchJoystick) _touchJoystick->EnableJoystick = true;
    return true;
}

void DualTouchController::Subscribe() {
    // A second pass would add the listeners again and handle each press twice.
    if (_subscribed) return;
    _subscribed = true;
    InputController& input = *_inputController;
    auto movement = input.Movement();
    movement.Move().Performed.AddListener(
        [this](const Context& c) { _moveInputAxisByKeyboard = c.ReadValue<glm::vec2>(); });
    movement.CameraZero().Performed.AddListener(
        [this](const Context& c) { _deltaInputVectorZero = c.ReadValue<glm::vec2>(); });
    movement.CameraOne().Performed.AddListener(
        [this](const Context& c) { _deltaInputVectorOne = c.ReadValue<glm::vec2>(); });
    // The press is only noted here; whether it landed on the UI is settled by SetStateTouch, from
    // the next UpdateInputState or from ResetAction if the finger lifts sooner.
    movement.TouchPressZero().Started.AddListener([this](const Context&) {
        ScreenPosition = TouchPosition(0);
        _touchZero = true;
        _startTime = static_cast<float>(GetTime().TimeSinceStart);
    });
    movement.TouchPressZero().Canceled.AddListener([this](const Context&) { ResetAction(0); });
    movement.TouchPressOne().Started.AddListener([this](const Context&) {
        ScreenPosition = TouchPosition(1);
        _touchOne = true;
        _startTime = static_cast<float>(GetTime().TimeSinceStart);
    });
    movement.TouchPressOne().Canceled.AddListener([this](const Context&) { ResetAction(1); });
    input.Keymap().SaveGame().Performed.AddListener([this](const Context&) { SaveGame = true; });
    input.ForTesting().ActionTesting().Performed.AddListener([this](const Context&) { ActionTesting = true; });
    input.Keymap().KeyBuild().Performed.AddListener([this](const Context&) { ActionBuildModel = true; });
    input.Keymap().PreviewModel().Performed.AddListener([this](const Context&) { ActionPreviewModel = true; });
    // A phone with a keyboard reaches the building preview by keys too.
    SubscribeBuildingPreviewKeys(input, [this] { return dynamic_cast<InputBuildingPreview*>(Character()); });
}

glm::vec2 DualTouchController::TouchPosition(int index) const {
    auto movement = _inputController->Movement();
    return (index == 0 ? movement.TouchPositionZero() : movement.TouchPositionOne()).ReadValue<glm::vec2>();
}

void DualTouchController::WireButtons() {
    // Guards against double listeners, as in Subscribe.
    if (_wired) return;
    _wired = true;
    OnClick(_buttonJump, [this] { Jump = true; });
    // Both fly buttons raise the same flag: it asks for a change, not for a given state.
    OnClick(_buttonActiveFly, [this] { ToggleFly = true; });
    OnClick(_buttonDeactiveFly, [this] { ToggleFly = true; });
    OnClick(_buttonChangeView, [this] { ChangeView(); });
    OnClick(_buttonBuildingModel, [this] { ActionBuildModel = true; });
    OnClick(_buttonBuildingShop, [this] { OpenBuildingShop(); });
    OnClick(_buttonBuilding, [this] {
        // Without a player the mode is not stored, but the buttons still swap.
        if (InputPlayer* player = Player()) player->SetCurrentAction(CurrentAction::Build);
        HandleMode(static_cast<int>(CurrentAction::Build));
    });
    OnClick(_buttonHit, [this] {
        if (InputPlayer* player = Player()) player->SetCurrentAction(CurrentAction::Hit);
        // The progress bar belongs to building, so it goes when hitting begins.
        DeactiveProgressBuilding();
        HandleMode(static_cast<int>(CurrentAction::Hit));
    });
    OnClick(_buttonSetting, [this] {
        PlayClick();
        // A screen that fails to open is logged here, so the exception does not escape through the
        // button's click event.
        try {
            OpenSettings();
        } catch (const std::exception& e) {
            Engine::Log::error("Settings: {}", e.what());
        }
    });
    OnClick(_buttonOpenMiniMap, [this] { ToggleMiniMapWithAd(true); });
    OnClick(_buttonCloseMiniMap, [this] { ToggleMiniMapWithAd(false); });
    OnClick(_finishBuildingButton, [this] {
        PushOptional(_finishBuilding, "finish-building screen");
        PlayClick();
    });
    OnClick(_removeBuildingButton, [this] {
        PushOptional(_removeBuilding, "remove-building screen");
        PlayClick();
    });
    OnClick(_guildButton, [this] { PushOptional(_guild, "guild screen"); });
    if (_onlineGift) {
        // Read once, at wiring: a remote value that changes later does not show or hide the
        // button. It also stays hidden when there is no screen to open.
        _onlineGift->GetGameObject().SetActive(RemoteConfigControl::ActiveOnlineGift == 1 && _onlineGiftUI);
        OnClick(_onlineGift, [this] {
            PushOptional(_onlineGiftUI, "online-gift screen");
            AppEventTracker::PushActionOpenPopup(AppEventTracker::POPUP::POP_UP_NAME::_online_gift,
                                                 AppEventTracker::POPUP::ACTION_NAME::_open);
        });
    }
}

void DualTouchController::PushOptional(const UIStack* screen, const char* what) {
    // Screens are optional, so a missing one costs a warning and the click goes on.
    if (!_uiManager || !screen) {
        Engine::Log::warn("No {} to open", what);
        return;
    }
    _uiManager->PushUIToStack(screen->ID());
}

void DualTouchController::ChangeView() {
    if (InputPlayer* player = Player()) player->ChangeModeCamera();
    // Called here so that the button changes with the press, not at the next UpdateInputState.
    ShowOtherView();
    PlayClick();
}

void DualTouchController::ShowOtherView() {
    InputPlayer* player = Player();
    // No player counts as first person, so the button has a picture from the start.
    const bool firstPerson = !player || player->GetModeCamera() == ModeCamera::FirstPerson;
    // This runs every frame, so the image and text are touched only on a change. _viewShown is
    // empty at first, which lets the first call through.
    if (_viewShown && *_viewShown == firstPerson) return;
    _viewShown = firstPerson;
    // The button shows where a press takes the camera: the view that is not on.
    const auto& sprite = firstPerson ? _spriteThirdPerson : _spriteFirstPerson;
    if (auto* image = _buttonChangeView ? _buttonChangeView->GetGameObject().GetComponentInChildren<Engine::Image>() : nullptr;
        image && sprite)
        image->SetSprite(&*sprite);
    const char32_t glyph = firstPerson ? _glyphThirdPerson : _glyphFirstPerson;
    // A glyph of 0 means none is set, and the icon keeps its text.
    if (_iconChangeView && glyph != 0) _iconChangeView->SetText(Engine::IconText(glyph));
}

void DualTouchController::OpenBuildingShop() {
    // Saved only on the first opening, when the flag really changes.
    if (DataManager* data = AwakeDataManager(); data && data->UserData.FirstTimeClickBuildingShop) {
        data->UserData.FirstTimeClickBuildingShop = false;
        data->SavePlayerData();
    }
    AppEventTracker::PushActionOpenBuildingShop();
    // A failure is logged, and the click sound below still plays.
    try {
        ToggleBuildingShop();
    } catch (const std::exception& e) {
        Engine::Log::error("Building shop: {}", e.what());
    }
    PlayClick();
}

void DualTouchController::ToggleMiniMapWithAd(bool open) {
    // The map toggles inside this callback because an ad may come first. The player is looked up
    // when it runs, as the one at the press may be gone by then.
    auto done = [this, open] {
        if (InputPlayer* player = Player()) player->ToggleMiniMap(open);
        PlayClick();
    };
    const char* position = open ? "Open Mini Map" : "Close Mini Map";
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowAdUnit(done, position, false);
    } else {
        // Without an ad manager the map must still open and close, so the callback runs at once.
        done();
    }
}

void DualTouchController::UpdateInputState() {
    ShowOtherView();  // the view also changes by keys and the mini map
    anyAxisButtonPressed = MoveInputAxis.x != 0.0f || MoveInputAxis.y != 0.0f;
    // Presses noted by the callbacks are settled before the toggles are read, so a new finger on
    // the world steers in this same frame.
    if (_touchZero) {
        _touchZero = false;
        SetStateTouch(0);
    }
    if (_touchOne) {
        _touchOne = false;
        SetStateTouch(1);
    }
    std::string debug;
    // The first finger wins when both are on the world; the second takes over once the first
    // lifts.
    if (_toggleZero) {
        CurrentRotateDeltaInput = _deltaInputVectorZero;
        ScreenPosition = TouchPosition(0);
        UpdateTargetVoxel();
        debug += "Zero in use!\n";
    } else if (_toggleOne) {
        CurrentRotateDeltaInput = _deltaInputVectorOne;
        ScreenPosition = TouchPosition(1);
        UpdateTargetVoxel();
        debug += "One in use!\n";
    } else {
        // No finger is on the world, so no block is being aimed at. The environment is asked only
        // after it is initialized.
        if (_env && _env->initialized()) _env->World().VoxelHighlight(false);
        CurrentRotateDeltaInput = glm::vec2(0.0f);
    }
    if (_debug) _debug->SetText(debug);
}

void DualTouchController::SetStateTouch(int touchIndex) {
    const Engine::InputDevices* devices = Engine::InputDevices::Current();
    if (!devices) return;
    const std::vector<Engine::Finger> touches = devices->ActiveTouches();
    // Index 1 needs two active touches; with fewer, the toggle keeps its value.
    if (static_cast<int>(touches.size()) < touchIndex + 1) return;
    // A finger that lands on the UI neither looks around nor taps the world.
    const bool look = !IsPointerOverUI(touches[static_cast<std::size_t>(touchIndex)].PointerId);
    (touchIndex == 0 ? _toggleZero : _toggleOne) = look;
}

void DualTouchController::ResetAction(int typeTouch) {
    // A tap quicker than a frame (a slow phone) lifts before the frame's
    // update has looked at it: whether it was on the world is settled now.
    if (bool& pending = typeTouch == 0 ? _touchZero : _touchOne; pending) {
        // Left set, the next UpdateInputState would handle a finger that has already lifted and
        // could turn its toggle on with no lift to come.
        pending = false;
        SetStateTouch(typeTouch);
        if (typeTouch == 0 ? _toggleZero : _toggleOne) {
            // No frame has aimed with this finger yet, so without this the tap would act on an
            // older target.
            ScreenPosition = TouchPosition(typeTouch);
            UpdateTargetVoxel();
        }
    }
    const float duration = static_cast<float>(GetTime().TimeSinceStart) - _startTime;
    bool& look = typeTouch == 0 ? _toggleZero : _toggleOne;
    const glm::vec2 delta = typeTouch == 0 ? _deltaInputVectorZero : _deltaInputVectorOne;
    // A tap is short, on the world and nearly still: a delta of length 0.04 passes, 0.06 does not.
    // Otherwise the lift only ends the look.
    if (duration < clickTime && look && glm::length(delta) < 0.05f) SetDoTap(true);
    // Must follow the tap test, since look refers to the toggle itself.
    look = false;
    SetDoHold(false);
}

void DualTouchController::LatedUpdateInputState() {
    // These requests last one frame; left set, a single press would be acted on again in the next.
    SetDoTap(false);
    ToggleFly = false;
    ActionTesting = false;
    ActionBuildModel = false;
    ActionPreviewModel = false;
    SaveGame = false;
}

void DualTouchController::UpdateMoveInputAxis(glm::vec2 moveInputAxis) {
    // Compares the squared length, so an axis shorter than 0.00001 counts as idle. The keyboard is
    // used only then, and an axis passed in wins over it.
    const bool idle = glm::dot(moveInputAxis, moveInputAxis) < 1e-10f;
    const bool keyboard = _moveInputAxisByKeyboard.x != 0.0f || _moveInputAxisByKeyboard.y != 0.0f;
    MoveInputAxis = idle && keyboard ? _moveInputAxisByKeyboard : moveInputAxis;
}

void DualTouchController::AnimationButton(Engine::GameObject& target, std::function<void()> action) {
    Engine::Tweener::Get()
        .Scale(target, glm::vec3(0.0f), 0.3f)
        .SetCurve(ButtonAnimation)
        .SetOnComplete(std::move(action));
}

void DualTouchController::HandleFly(bool isFlying) {
    Engine::Tweener& tweens = Engine::Tweener::Get();
    // Tweens left from an earlier switch would fight the ones started below, so they are cancelled
    // first.
    if (_buttonActiveFly) tweens.Cancel(_buttonActiveFly->GetGameObject());
    if (_joystickFly) tweens.Cancel(*_joystickFly);
    if (!_buttonActiveFly || !_joystickFly) return;
    Engine::GameObject& activeFly = _buttonActiveFly->GetGameObject();
    Engine::GameObject& flyGroup = *_joystickFly;
    auto grow = [](Engine::GameObject& object) {
        // The delay follows the 0.3 second shrink, so a whole swap takes 0.3 + 0.2 + 0.1 = 0.6
        // seconds.
        return Engine::Tweener::Get().Scale(object, glm::vec3(1.0f), 0.1f).SetDelay(0.2f);
    };
    if (isFlying) {
        // The callback holds references, so both objects have to outlive the tween.
        AnimationButton(activeFly, [&activeFly, &flyGroup, grow] {
            activeFly.GetTransform().SetLocalScale(glm::vec3(0.0f));
            ShowObject(activeFly, false);
            ShowObject(flyGroup, true);
            grow(flyGroup);
        });
        if (_buttonJump) {
            Engine::GameObject& jump = _buttonJump->GetGameObject();
            // Jump is shrunk to nothing but stays active; the landing branch grows it back.
            AnimationButton(jump, [&jump] { jump.GetTransform().SetLocalScale(glm::vec3(0.0f)); });
        }
        return;
    }
    Engine::GameObject* jump = _buttonJump ? &_buttonJump->GetGameObject() : nullptr;
    AnimationButton(flyGroup, [&activeFly, &flyGroup, jump, grow] {
        flyGroup.GetTransform().SetLocalScale(glm::vec3(0.0f));
        ShowObject(flyGroup, false);
        ShowObject(activeFly, true);
        grow(activeFly);
        if (jump) grow(*jump).SetOnComplete([jump] { jump->GetTransform().SetLocalScale(glm::vec3(1.0f)); });
    });
    // Active at once, but still at the scale that flight left it; it grows only after the fly
    // group has shrunk.
    if (jump) ShowObject(*jump, true);
}

void DualTouchController::HandleMode(int mode) {
    // Other actions have no button in this pair, so they leave it alone.
    if (mode != static_cast<int>(CurrentAction::Build) && mode != static_cast<int>(CurrentAction::Hit)) return;
    if (!_buttonBuilding || !_buttonHit) return;
    Engine::Tweener& tweens = Engine::Tweener::Get();
    Engine::GameObject& build = _buttonBuilding->GetGameObject();
    Engine::GameObject& hit = _buttonHit->GetGameObject();
    tweens.Cancel(build);
    tweens.Cancel(hit);
    // The button of the new mode swells, shrinks away and gives its place to the other, so the
    // visible button is the one for the mode that is not on.
    Engine::GameObject& pressed = mode == static_cast<int>(CurrentAction::Build) ? build : hit;
    Engine::GameObject& other = &pressed == &build ? hit : build;
    tweens.Scale(pressed, glm::vec3(1.2f), 0.01f).SetOnComplete([&pressed, &other] {
        // Nested so that the steps follow one another: 0.01 + 0.1 + 0.1 seconds in all. Swapping
        // the active flags any earlier would cut the shrink short.
        Engine::Tweener::Get().Scale(pressed, glm::vec3(0.0f), 0.1f).SetOnComplete([&pressed, &other] {
            pressed.SetActive(false);
            other.SetActive(true);
            Engine::Tweener::Get().Scale(other, glm::vec3(1.0f), 0.1f);
        });
    });
}

void DualTouchController::SetProgressBuilding(int amount, int total) {
    if (!_sliderProgress) return;
    _sliderProgress->GetGameObject().SetActive(true);
    // The amount counts what is left: 30 of 120 fills the bar to 0.75 while the text reads 30/120.
    // A total of 0 counts as done and avoids the division.
    const float done = total != 0 ? 1.0f - static_cast<float>(amount) / static_cast<float>(total) : 1.0f;
    _sliderProgress->SetValue(done);
    if (_textProgress) _textProgress->SetText(std::to_string(amount) + "/" + std::to_string(total));
}

void DualTouchController::DeactiveProgressBuilding() {
    if (_sliderProgress) _sliderProgress->GetGameObject().SetActive(false);
}

void DualTouchController::EnableInputController() {
    // Before the first OnEnable there is no controller, and the call does nothing.
    if (_inputController) _inputController->Enable();
}

void DualTouchController::DisableInputController() {
    if (_inputController) _inputController->Disable();
}

}  // namespace Brickvale
