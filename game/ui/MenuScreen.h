#pragma once
#include "game/screens/UIStack.h"

namespace Engine {
class GameObject;
}

namespace Brickvale {

// The menu's home screen: the title and the play button. The title pops in
// whenever the screen is shown.
class MenuScreen : public UIStack {
public:
    Engine::GameObject* _title = nullptr;
    void OnChangeEnable() override;
};

}  // namespace Brickvale
