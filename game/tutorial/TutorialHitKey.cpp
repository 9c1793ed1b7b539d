/*
 * Turns the Performed event of ModeBuildOrHit into a press of Button: the listener only sets
 * _pressed, and Update acts on it.
 */
#include "game/tutorial/TutorialHitKey.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/input/InputControllerBase.h"

namespace Brickvale {

void TutorialHitKey::Update() {
    if (!_subscribed && Input && Input->Controller()) {
        _subscribed = true;
        std::weak_ptr<bool> alive = _alive;
        Input->Controller()->Keymap().ModeBuildOrHit().Performed.AddListener(
            [this, alive](const Engine::InputAction::CallbackContext&) {
                if (auto flag = alive.lock(); flag && *flag) _pressed = true;
            });
    }
    if (!_pressed) return;
    // Cleared before the button is checked, so a press while it is hidden is dropped, and several
    // between two updates count as one.
    _pressed = false;
    if (Button && Button->GetGameObject().ActiveInHierarchy()) Button->Press();
}

void TutorialHitKey::OnDestroy() { *_alive = false; }

}  // namespace Brickvale
