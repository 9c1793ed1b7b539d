#pragma once
#include "game/input/BackKeyScreen.h"
#include "game/screens/UIStack.h"

namespace Engine {
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace Engine

namespace Brickvale {

class DualTouchController;
class PlayerManager;
class UIManager;

// The screen shown while a building is being placed: the four preview
// buttons along the bottom. Touch input stays live under it so taps move
// the outline. Cancel and the back key leave the preview.
class PreviewModelUI : public UIStack, public BackKeyScreen {
public:
    DualTouchController* _dualTouchController = nullptr;
    PlayerManager* _playerManager = nullptr;
    Engine::Button* _cancelBuildingPreview = nullptr;
    Engine::Button* _rotateBuildingPreview = nullptr;
    Engine::Button* _startBuildingPreview = nullptr;
    Engine::Button* _finishBuildingButton = nullptr;
    Engine::Text* _finishBuildingTextAmount = nullptr;

    void OnChangeEnable() override;
    void OnChangeDisable() override;
    void CloseByBackKey() override { Cancel(); }

    // Cancels the placement; the screen leaves with it (or alone, when no
    // placement is running).
    void Cancel();
};

// Builds the screen on `canvas`, registers it with `ui` and wires its
// buttons and the player's preview references.
PreviewModelUI& AddPreviewModelUI(Engine::Scene& scene, Engine::GameObject& canvas, UIManager& ui, PlayerManager& player,
                                  DualTouchController* touch);

}  // namespace Brickvale
