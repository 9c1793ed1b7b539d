/*
 * Turns the Escape key's held state into one release event per press by comparing each step with
 * the last; AdOnScreen asks the ad service whether anything is showing.
 */
#include "game/ui/EscapeKey.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputDevices.h"
#include "sdk/ads/AdNetwork.h"

namespace Brickvale {
namespace {
bool EscapeHeld() {
    const Engine::InputDevices* devices = Engine::InputDevices::Current();
    return devices && devices->IsKeyDown(Engine::Key::Escape);
}
}  // namespace

void EscapeKey::Reset() {
    _down = EscapeHeld();
    _armed = false;
}

bool EscapeKey::Released() {
    const bool down = EscapeHeld();
    // Only a down edge seen since Reset arms the key; a hold that Reset recorded has none.
    if (down && !_down) _armed = true;
    const bool released = !down && _down && _armed;
    _down = down;
    if (released) _armed = false;
    return released;
}

bool AdOnScreen() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    const auto* network = runtime ? runtime->Services().Get<Sdk::AdNetwork>() : nullptr;
    return network && network->Showing();
}

}  // namespace Brickvale
