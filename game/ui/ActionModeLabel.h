#pragma once
#include "engine/core/Component.h"

namespace Engine {
class GameObject;
class Scene;
class Text;
}  // namespace Engine

namespace Brickvale {

class PlayerManager;

// The desktop HUD's line that names the current action (building or
// hitting) and the key that switches it; the touch scheme shows its buttons instead.
class ActionModeLabel : public Engine::Component {
public:
    static constexpr const char* BuildText = "建造模式 · Q 切换到挖掘";
    static constexpr const char* HitText = "挖掘模式 · Q 切换到建造";

    Engine::Text* Label = nullptr;
    PlayerManager* Player = nullptr;

    void Update() override;
};

// The label above the toolbar under `parent` (the play screen), following `player`.
ActionModeLabel& AddActionModeLabel(Engine::Scene& scene, Engine::GameObject& parent, PlayerManager& player);

}  // namespace Brickvale
