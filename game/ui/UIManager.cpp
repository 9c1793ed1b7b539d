/*
 * Shows registered screens through a stack, using the index in _prefabUIStack as the screen id.
 * Awake hands out the ids and starts the routine that pushes screen 0. Pushing hides the old top
 * before showing the new one, and popping shows the screen beneath again. Related screens are
 * switched along with their owner.
 */
#include "game/ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Brickvale {

void UIManager::Awake() {
    _uiStack.clear();
    for (std::size_t i = 0; i < _prefabUIStack.size(); ++i) {
        if (_prefabUIStack[i]) _prefabUIStack[i]->Init(this, static_cast<int>(i));
    }
    StartRoutine(WaitForInit());
}

Engine::Routine UIManager::WaitForInit() {
    co_await Engine::Wait(2.0);
    PushUIToStack(0);
}

void UIManager::Show(UIStack& screen) {
    screen.GetGameObject().SetActive(true);
    screen.OnChangeEnable();
    for (UIStack* related : screen.RelatedUI) {
        if (related) related->GetGameObject().SetActive(true);
    }
}

void UIManager::PushUIToStack(int id) {
    if (id < 0 || id >= static_cast<int>(_prefabUIStack.size()) || !_prefabUIStack[static_cast<std::size_t>(id)]) {
        Engine::Log::error("UI not been registered");
        return;
    }
    // Pushing the screen already on top is ignored, so a repeated request does not need two pops
    // to undo.
    if (!_uiStack.empty() && _uiStack.back()->ID() == id) return;
    if (UIStack* top = Top()) {
        top->OnChangeDisable();
        top->GetGameObject().SetActive(false);
        for (UIStack* related : top->RelatedUI) {
            if (related) related->GetGameObject().SetActive(false);
        }
    }
    UIStack* screen = _prefabUIStack[static_cast<std::size_t>(id)];
    _uiStack.push_back(screen);
    Show(*screen);
}

UIStack* UIManager::PopUIToStack() {
    if (_uiStack.empty()) {
        Engine::Log::error("Not have UI in stack");
        return nullptr;
    }
    UIStack* removed = _uiStack.back();
    _uiStack.pop_back();
    // Hidden before the screen below is shown, so a related screen that both share ends up
    // visible.
    for (UIStack* related : removed->RelatedUI) {
        if (related) related->GetGameObject().SetActive(false);
    }
    removed->GetGameObject().SetActive(false);
    removed->OnChangeDisable();
    if (UIStack* top = Top()) Show(*top);
    return removed;
}

void UIManager::GoHome() {
    if (UIStack* top = Top()) {
        top->OnChangeDisable();
        top->GetGameObject().SetActive(false);
        for (UIStack* related : top->RelatedUI) {
            if (related) related->GetGameObject().SetActive(false);
        }
    }
    // Cleared before the push so that home becomes the only entry and is not skipped as already on
    // top.
    _uiStack.clear();
    PushUIToStack(0);
}

::FROM UIManager::GetTrackingFromUIStack() const {
    return _uiStack.empty() ? ::FROM::NONE : _uiStack.back()->TrackingFromUIStack;
}

::FROM UIManager::GetTrackingFromUIStackPrevious() const {
    // With home and then a shop on the stack, this gives home's value; with fewer than two screens
    // it gives NONE.
    return _uiStack.size() < 2 ? ::FROM::NONE : _uiStack[_uiStack.size() - 2]->TrackingFromUIStack;
}

}  // namespace Brickvale
