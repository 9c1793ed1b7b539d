#pragma once
#include "game/screens/UIManager.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Brickvale {

// The menu's screen stack: shows screen 0 at once, plays the play button's
// bounce and then goes to the world; a waiting panel covers the menu for its
// first seconds while the ads settle.
class MenuUIManager : public UIManager {
public:
    // Set by the scene builder.
    Engine::Button* _playGameButton = nullptr;
    Engine::GameObject* _initPanelWait = nullptr;

    void Start() override;

    Engine::Routine WaitForInitAds();

protected:
    // Screen 0 at once: no wait, no reference check, no counter reset.
    void Register() override;

private:
    void PlayButtonBounce();
};

}  // namespace Brickvale
