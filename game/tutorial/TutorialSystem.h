#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Button;
}

namespace Brickvale {

// The first-play tutorial of its own scene. Its two ways out, leaving and
// skipping, load the world; a skip is reported with the step it left at.
class TutorialSystem : public Engine::Component {
public:
    Engine::Button* _exitTutorial = nullptr;
    Engine::Button* _skipTutorial = nullptr;
    int _currentTutorial = 0;  // the step in progress, 0 before the first

    void Start() override;

    void ExitTutorial();
    void SkipTutorial();
};

}  // namespace Brickvale
