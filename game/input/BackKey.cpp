/*
 * Polls Escape each frame and acts on its release. _down remembers the last frame's key and _armed
 * whether the press began under the current top screen; a change of top screen resets both.
 */
#include "game/input/BackKey.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputDevices.h"
#include "game/input/BackKeyScreen.h"
#include "game/screens/UIManager.h"
#include "sdk/ads/AdNetwork.h"

namespace Brickvale {
namespace {
bool EscapeHeld() {
    const Engine::InputDevices* devices = Engine::InputDevices::Current();
    return devices && devices->IsKeyDown(Engine::Key::Escape);
}

bool AdOnScreen() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    const auto* network = runtime ? runtime->Services().Get<Sdk::AdNetwork>() : nullptr;
    return network && network->Showing();
}
}  // namespace

void BackKey::Update() {
    const UIStack* top = _uiManager ? _uiManager->Top() : nullptr;
    const bool down = EscapeHeld();
    if (top != _top) {
        // A key already held belongs to what opened this screen.
        _top = top;
        // Recording a held key as down means its release cannot count, since only a fresh press
        // arms.
        _down = down;
        _armed = false;
        return;
    }
    if (down && !_down) _armed = true;
    const bool released = !down && _down && _armed;
    _down = down;
    if (!released) return;
    // Cleared before the checks below, so a release during an ad is used up, not saved for later.
    _armed = false;
    auto* screen = dynamic_cast<BackKeyScreen*>(_uiManager->Top());
    if (screen && !AdOnScreen()) screen->CloseByBackKey();
}

}  // namespace Brickvale
