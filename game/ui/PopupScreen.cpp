/*
 * Runs a popup from its scale-in to its scale-out. Showing it clears the closing flag, animates
 * the panel and switches world input off, with the previous input state kept in _worldInput;
 * hiding it puts that state back. Button taps and the back key both check _closing, so nothing
 * more is started once Dismiss has begun. Dismiss leaves the stack only when its tween completes,
 * so work that must follow the close is handed to it as a callback.
 */
#include "game/ui/PopupScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Tween.h"
#include "game/input/InputControllerBase.h"
#include "game/player/PlayerManager.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStyle.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
void PopupScreen::OnChangeEnable() {
    // The same object is shown again after a close, and a flag left over from Dismiss would make
    // it ignore taps and the back key.
    _closing = false;
    UIStyle::PopIn(_panel ? *_panel : GetGameObject());
    PauseWorldInput();
}

void PopupScreen::OnChangeDisable() { ResumeWorldInput(); }

void PopupScreen::CloseByBackKey() {
    // A popup covered by another screen ignores the key, so one press can't close a screen the
    // player isn't looking at.
    if (_closing || !IsTop()) return;
    PlayClickSound();
    OnEscape();
}

void PopupScreen::OnTap(Engine::Button* button, std::function<void()> action) {
    if (!button) return;
    button->OnClick.AddListener([this, action = std::move(action)] {
        PlayClickSound();
        if (!_closing && action) action();
    });
}

std::function<void()> PopupScreen::WhileAlive(std::function<void()> action) const {
    // The weak pointer expires with the popup, whose _alive member is the owner the popup itself
    // holds; the action can therefore capture the popup without keeping it alive.
    return [alive = std::weak_ptr<const bool>(_alive), action = std::move(action)] {
        if (!alive.expired() && action) action();
    };
}

bool PopupScreen::IsTop() const { return _uiManager && _uiManager->Top() == this; }

void PopupScreen::Dismiss(std::function<void()> after) {
    if (_closing) return;
    _closing = true;
    Engine::GameObject& panel = _panel ? *_panel : GetGameObject();
    Engine::Tweener& tweens = Engine::Tweener::Get();
    // Drops tweens still running on the panel, such as an unfinished scale-in, so that they don't
    // compete with the scale-out.
    tweens.Cancel(panel);
    tweens.Scale(panel, glm::vec3(0.6f), ScaleOutSeconds)
        .SetEase(Engine::Ease::InBack)
        .SetIgnoreTimeScale()
        .SetOnComplete([this, after = std::move(after)] {
            // Something else may have been pushed over the popup meanwhile.
            if (!IsTop()) return;
            // The popup leaves first, so a screen pushed by the callback lands on top and isn't
            // the one popped.
            _uiManager->PopUIToStack();
            if (after) after();
        });
}

void PopupScreen::PauseWorldInput() {
    Voxel::VoxelEnvironment* env = Voxel::VoxelEnvironment::Instance();
    if (!env) return;
    WorldInputState saved;
    saved.Saved = true;
    // The cursor comes free for the popup's buttons; the character's own
    // interacting state stays the screens' business.
    if (Voxel::VoxelCharacterController* character = env->characterController) {
        saved.Interacting = character->isInteracting;
        if (auto* player = dynamic_cast<PlayerManager*>(character)) player->_mouseLook.SetCursorLock(false);
    }
    if (auto* input = dynamic_cast<InputControllerBase*>(env->input)) {
        saved.Focused = input->Focused;
        saved.InputEnabled = input->enabled();
        input->Focused = false;
        input->SetInputEnabled(false);
        if (InputController* actions = input->Controller()) {
            saved.ActionsEnabled = actions->asset().enabled();
            actions->Disable();
        }
    }
    // Stored only when there is an environment; without one Saved stays false and the resume does
    // nothing.
    _worldInput = saved;
}

void PopupScreen::ResumeWorldInput() {
    if (!_worldInput.Saved) return;
    const WorldInputState saved = _worldInput;
    // Cleared before anything is restored, so a second hide can't apply an old state again.
    _worldInput = {};
    Voxel::VoxelEnvironment* env = Voxel::VoxelEnvironment::Instance();
    if (!env) return;
    if (Voxel::VoxelCharacterController* character = env->characterController) {
        // The lock is the inverse of the saved state: a character that was interacting keeps a
        // free cursor, any other gets it locked again.
        if (auto* player = dynamic_cast<PlayerManager*>(character)) player->_mouseLook.SetCursorLock(!saved.Interacting);
    }
    if (auto* input = dynamic_cast<InputControllerBase*>(env->input)) {
        input->Focused = saved.Focused;
        input->SetInputEnabled(saved.InputEnabled);
        // Actions that were already off before the popup opened stay off after it.
        if (InputController* actions = input->Controller(); actions && saved.ActionsEnabled) actions->Enable();
    }
}

}  // namespace Brickvale
