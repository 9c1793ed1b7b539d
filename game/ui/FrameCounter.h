#pragma once

namespace Engine {
class GameObject;
class Scene;
class Text;
}  // namespace Engine

namespace Brickvale {

class UIManager;

// The frames-per-second label at the top centre, handed to `ui`'s counter.
Engine::Text& AddFrameCounter(Engine::Scene& scene, Engine::GameObject& canvas, UIManager& ui);

}  // namespace Brickvale
