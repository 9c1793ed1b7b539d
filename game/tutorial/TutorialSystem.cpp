#include "game/tutorial/TutorialSystem.h"

#include <string>

#include "engine/ui/Button.h"
#include "game/services/AppEventTracker.h"
#include "game/state/Loader.h"

namespace Brickvale {

void TutorialSystem::Start() {
    if (_exitTutorial) _exitTutorial->OnClick.AddListener([this] { ExitTutorial(); });
    if (_skipTutorial) _skipTutorial->OnClick.AddListener([this] { SkipTutorial(); });
}

void TutorialSystem::ExitTutorial() {
    StopAllRoutines();
    Loader::Load(Loader::Scene::World);
}

void TutorialSystem::SkipTutorial() {
    using Tutorial = AppEventTracker::TUTORIAL;
    AppEventTracker::PushActionTutorial(Tutorial::TUTORIAL_NAME::_first_tut, std::to_string(_currentTutorial),
                                        Tutorial::STEP_NAME::_complete_tutorial, Tutorial::ACTION_NAME::_skip);
    StopAllRoutines();
    Loader::Load(Loader::Scene::World);
}

}  // namespace Brickvale
