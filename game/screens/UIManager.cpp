/*
 * Registers the scene's screens once and shows them through a stack whose last entry is the
 * current screen. Registration passes each screen its index and starts a routine that pushes
 * screen 0 two seconds later. Push, pop and home all go through HideTop and ShowTop, which switch
 * the objects and call the screens' hooks; a hook may itself change the stack. The class also
 * drives the loading panel and the frame-rate label.
 */
#include "game/screens/UIManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {
// Stack returns a reference, so it needs a lasting empty vector to refer to while no stack exists.
const std::vector<UIStack*> kNoStack;
}

void UIManager::Awake() { InitUI(); }

void UIManager::InitUI() {
    // The flag is set before the work starts, so whichever of Awake and InitUI comes second, or a
    // call made during registration, does nothing.
    if (_registered) return;
    _registered = true;
    Register();
}

void UIManager::Register() {
    RegisterScreens();
    StartRoutine(WaitForInit());
}

void UIManager::RegisterScreens() {
    _uiStack.emplace();
    for (std::size_t i = 0; i < _prefabUIStack.size(); ++i) {
        // Empty slots are skipped but keep their number: with A, null, B the last screen still
        // gets 2, matching the index PushUIToStack uses.
        if (_prefabUIStack[i]) _prefabUIStack[i]->Init(this, static_cast<int>(i));
    }
}

Engine::Routine UIManager::WaitForInit() {
    co_await Engine::Wait(2.0);
    PushUIToStack(0);
    CheckReferences();
    // Not 0: the first reading after start is deliberately low.
    _fpsFrames = 1000;
    // The preset count pulls the first average down: from a sum of 0, 30 readings of 60 add up to
    // 1800, and 1800 / 1030 is shown as 1. The next interval starts from zero and is a true
    // average.
    _fpsTimeleft = _fpsUpdateInterval;
}

UIStack* UIManager::Top() const { return _uiStack && !_uiStack->empty() ? _uiStack->back() : nullptr; }

const std::vector<UIStack*>& UIManager::Stack() const { return _uiStack ? *_uiStack : kNoStack; }

// The disable hook sees different states. On a push the screen and its related ones are still
// active; on a pop or home they have already been switched off.
void UIManager::HideTop(UIStack& top, bool hookFirst) {
    // A push hides with the hook first; a pop or home hides the related screens first.
    if (hookFirst) {
        top.OnChangeDisable();
        top.GetGameObject().SetActive(false);
        for (UIStack* related : top.RelatedUI) {
            if (related) related->GetGameObject().SetActive(false);
        }
        return;
    }
    for (UIStack* related : top.RelatedUI) {
        if (related) related->GetGameObject().SetActive(false);
    }
    top.GetGameObject().SetActive(false);
    top.OnChangeDisable();
}

void UIManager::ShowTop(UIStack& top) {
    top.GetGameObject().SetActive(true);
    top.OnChangeEnable();
    for (UIStack* related : top.RelatedUI) {
        if (related) related->GetGameObject().SetActive(true);
    }
}

void UIManager::PushUIToStack(int id) {
    if (id < 0 || id >= static_cast<int>(_prefabUIStack.size()) || !_prefabUIStack[static_cast<std::size_t>(id)]) {
        Engine::Log::error("UI not been registered");
        return;
    }
    if (!_uiStack) _uiStack.emplace();
    // Repeated requests for the current screen do not pile up. A screen lower in the stack is not
    // looked for, so it can appear twice.
    if (!_uiStack->empty() && _uiStack->back()->ID() == id) return;
    if (!_uiStack->empty()) HideTop(*_uiStack->back(), true);
    UIStack* screen = _prefabUIStack[static_cast<std::size_t>(id)];
    // The screen enters the stack before it is shown, so its enable hook already finds it as Top.
    _uiStack->push_back(screen);
    ShowTop(*screen);
}

UIStack* UIManager::PopUIToStack() {
    if (!_uiStack || _uiStack->empty()) {
        Engine::Log::error("Not have UI in stack");
        return nullptr;
    }
    UIStack* removed = _uiStack->back();
    // Taken off before the hide hook runs; otherwise a screen pushed by that hook would be the one
    // removed.
    _uiStack->pop_back();
    HideTop(*removed, false);
    // A hide hook may have pushed: the new top is whatever lies on top now.
    if (UIStack* top = Top()) ShowTop(*top);
    return removed;
}

void UIManager::GoHome() {
    if (!_uiStack || _uiStack->empty()) {
        Engine::Log::error("Not have UI in stack");
        return;
    }
    UIStack* top = _uiStack->back();
    _uiStack->pop_back();
    HideTop(*top, false);
    // With an empty stack the push cannot stop at its already-on-top test, so home is shown afresh
    // even when called from home. Screens below the top were hidden when they were covered.
    _uiStack->clear();
    PushUIToStack(0);
}

Analytics::FROM UIManager::GetTrackingFromUIStack() const {
    const UIStack* top = Top();
    return top ? top->TrackingFromUIStack : Analytics::FROM::NONE;
}

Analytics::FROM UIManager::GetTrackingFromUIStackPrevious() const {
    const auto& stack = Stack();
    return stack.size() < 2 ? Analytics::FROM::NONE : stack[stack.size() - 2]->TrackingFromUIStack;
}

Analytics::POP_UP_NAME UIManager::GetPopupNameUIStack() const {
    const UIStack* top = Top();
    return top ? top->PopupNameUIStack : Analytics::POP_UP_NAME::NONE;
}

void UIManager::CheckReferences() {
    if (!Environment) Environment = Voxel::VoxelEnvironment::Instance();
    _initPanel = GetGameObject().FindDescendant("InitPanel");
    if (_initPanel) {
        if (Engine::GameObject* box = _initPanel->FindDescendant("Box")) _initProgress = box->GetComponent<Engine::Slider>();
        if (Engine::GameObject* status = _initPanel->FindDescendant("StatusText")) {
            _initText = status->GetComponent<Engine::Text>();
        }
    }
}

void UIManager::ToggleInitializationPanel(bool visible, const std::string& text, float progress) {
    if (!GetScene().Activated()) return;
    // Progress can be reported before the start routine has looked up the panel, so the lookup is
    // made on demand and repeated until the slider is found.
    if (!_initProgress) CheckReferences();
    if (_initProgress) _initProgress->SetValue(std::min(progress, 1.0f));
    if (visible && _initText) _initText->SetText(text);
    if (_initPanel) _initPanel->SetActive(visible);
}

void UIManager::LateUpdateImpl() {
    if (!Environment || !Environment->input) return;
    if (!_fpsText || !_fpsText->Enabled()) return;
    UpdateFPSCounter();
}

void UIManager::UpdateFPSCounter() {
    const Engine::Time& time = GetTime();
    _fpsTimeleft -= time.DeltaTime;
    // A paused frame (no time passed) adds no reading instead of a division by zero.
    if (time.DeltaTime > 0.0f) _fpsAccum += time.TimeScale / time.DeltaTime;
    ++_fpsFrames;
    if (_fpsTimeleft > 0.0f) return;
    if (_fpsText) {
        const int fps = _fpsFrames > 0 ? static_cast<int>(_fpsAccum / static_cast<float>(_fpsFrames)) : 0;
        _fpsText->SetText(std::to_string(fps));
        _fpsText->Color = fps < 30 ? glm::vec4(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f) : glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    }
    _fpsAccum = 0.0f;
    _fpsFrames = 0;
    _fpsTimeleft = _fpsUpdateInterval;
}

}  // namespace Brickvale
