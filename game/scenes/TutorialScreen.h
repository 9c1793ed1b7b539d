#pragma once

namespace Engine {
class Canvas;
class Scene;
}  // namespace Engine

namespace Brickvale {
class TutorialSystem;
struct PlayScreen;
}  // namespace Brickvale

namespace Brickvale::Scenes {

// The tutorial's own layer over the play screen: the dimming overlay with the
// markers of its targets, the prompt, the hand hints, the world marker of
// the block to place, the coin burst and the exit and skip buttons; and with
// the keyboard the keys to press and the hit button. Wires them into
// `tutorial`; the player and the input controller are wired by the caller.
void AddTutorialScreen(Engine::Scene& scene, TutorialSystem& tutorial, const PlayScreen& play, bool keyboardScheme);

}  // namespace Brickvale::Scenes
