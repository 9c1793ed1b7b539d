/*
 * Runs the tutorial as a chain of coroutines. Update waits for the voxel world and then calls
 * WorldReady once; from there a step routine shows its highlight and waits for the player's
 * action, and the matching Done routine cleans up and starts the next step. Actions that have to
 * be polled are listeners on _event, which Update invokes every frame; a finger move arrives
 * through MoveJoystick instead. ExitTutorial and SkipTutorial end the chain by stopping the
 * routines and loading the world scene.
 */
#include "game/tutorial/TutorialSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/HighlightOverlay.h"
#include "engine/ui/Text.h"
#include "game/input/InputControllerBase.h"
#include "game/player/PlayerManager.h"
#include "game/services/AppEventTracker.h"
#include "game/state/DataManager.h"
#include "game/state/Loader.h"
#include "game/state/TutorialMark.h"
#include "game/tutorial/TouchJoystickTutorial.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {
using Tutorial = AppEventTracker::TUTORIAL;

// Send passes a Step cast to int, so the cases must follow the order of that enum; numbers outside
// 0 to 3 count as the completed tutorial.
Tutorial::STEP_NAME StepName(int step) {
    switch (step) {
        case 0: return Tutorial::STEP_NAME::_move_joystick;
        case 1: return Tutorial::STEP_NAME::_swipe_screen;
        case 2: return Tutorial::STEP_NAME::_place_block;
        case 3: return Tutorial::STEP_NAME::_toggle_change_mode_to_hit;
        default: return Tutorial::STEP_NAME::_complete_tutorial;
    }
}
}  // namespace

void TutorialSystem::Awake() {
    // Wired at once: the way out works from the scene's very first moment.
    if (_exitTutorial) _exitTutorial->OnClick.AddListener([this] { ExitTutorial(); });
    if (_skipTutorial) _skipTutorial->OnClick.AddListener([this] { SkipTutorial(); });
}

void TutorialSystem::Start() {
    _onInitialized = false;
    Show(_highlightRangePlaceBlock, false);
    Show(_handAnimationPlaceBlock, false);
}

void TutorialSystem::Update() {
    // The world engine reports itself initialised once; it may have done so
    // before this component's first frame.
    if (!_worldReady) {
        const Voxel::VoxelEnvironment* world = Voxel::VoxelEnvironment::Instance();
        if (world && world->initialized()) WorldReady();
    }
    // Runs the check of the current step, if that step has added one.
    _event.Invoke();
}

void TutorialSystem::ExitTutorial() {
    if (_leaving) return;
    // Shared with SkipTutorial, so only the first click on either button loads the scene.
    _leaving = true;
    StopAllRoutines();
    // Cleared before the scene is loaded, so the tutorial does not come back on the next start.
    SetTutorialPending(false);
    Loader::Load(Loader::Scene::World);
}

void TutorialSystem::SkipTutorial() {
    if (_leaving) return;
    _leaving = true;
    // The step order is the number of the step reached, while the step name is the one for
    // completion, whichever step was skipped.
    AppEventTracker::PushActionTutorial(Tutorial::TUTORIAL_NAME::_first_tut, std::to_string(_currentTutorial),
                                        Tutorial::STEP_NAME::_complete_tutorial, Tutorial::ACTION_NAME::_skip);
    StopAllRoutines();
    SetTutorialPending(false);
    Loader::Load(Loader::Scene::World);
}

// --- Helpers -----------------------------------------------------------------

void TutorialSystem::Send(const char* stepOrder, Step step, Action action) const {
    const auto name = StepName(static_cast<int>(step));
    const auto what = action == Action::Start    ? Tutorial::ACTION_NAME::_start
                      : action == Action::Finish ? Tutorial::ACTION_NAME::_finish
                                                 : Tutorial::ACTION_NAME::_skip;
    AppEventTracker::PushActionTutorial(Tutorial::TUTORIAL_NAME::_first_tut, std::string(stepOrder), name, what);
}

bool TutorialSystem::Require(const void* reference, const char* name) const {
    // A missing reference is logged and the caller leaves out that part, so the script goes on
    // without it.
    if (reference) return true;
    Engine::Log::error("Tutorial step {}: {} is not set", _currentTutorial, name);
    return false;
}

void TutorialSystem::Prompt(const std::string& text) {
    if (Require(_textTutorial, "_textTutorial")) _textTutorial->SetText(text);
}

void TutorialSystem::Highlight(Engine::HighlightMarker* marker) {
    if (!Require(marker, "a highlight marker")) return;
    marker->SetEnabled(true);
    marker->SetHole();
}

void TutorialSystem::Unhighlight(Engine::HighlightMarker* marker) {
    if (marker) marker->SetEnabled(false);
}

void TutorialSystem::Show(Engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

void TutorialSystem::AdsOff() {
    if (DataManager::HasInstance()) DataManager::Instance()->TurnAdsOff();
}

PlayerManager* TutorialSystem::Player() {
    if (!_player) _player = PlayerManager::Instance();
    return _player;
}

Engine::Routine TutorialSystem::FadeIn() {
    if (!Require(_tutorialFadeImage, "_tutorialFadeImage")) co_return;
    // Twenty passes, from the value at 0.05 down to a sharp 0.01; counted
    // rather than summed so rounding never adds a pass.
    for (int pass = 1; pass <= 20; ++pass) {
        const float i = 0.05f * static_cast<float>(pass);
        co_await Engine::Wait(0.01);
        // The first pass gives 1 - 0.99 * 0.05 = 0.9505 and the twentieth, with i at 1, gives
        // 0.01; the waits ask for 0.2 seconds in total.
        _tutorialFadeImage->Smoothness = i < 0.0f ? 1.0f : 1.0f - 0.99f * std::min(i, 1.0f);
        _tutorialFadeImage->SetDirty();
    }
}

// --- Step 0 and 1: the world is ready, move ------------------------------------

void TutorialSystem::WorldReady() {
    // Stops Update from calling this again, which would start a second chain of steps.
    _worldReady = true;
    if (_touchJoystick) _touchJoystick->EnableJoystick = true;
    Prompt(_prompts.Move);
    StartRoutine(MoveJoystickStep());
}

Engine::Routine TutorialSystem::MoveJoystickStep() {
    co_await Engine::Wait(2.0);
    AdsOff();
    _currentTutorial = 1;
    Highlight(_joystick);
    Send("1", Step::MoveJoystick, Action::Start);
    // Until now MoveJoystick ignored finger moves, so a touch during the two-second wait cannot
    // complete a step that has not been announced.
    _onInitialized = true;
    if (_keyboardScheme) {
        // W, A, S, D: the first frame with a movement completes the step.
        _event.AddListener([this] {
            if (_dualTouchController && (_dualTouchController->MoveInputAxis.x != 0.0f ||
                                         _dualTouchController->MoveInputAxis.y != 0.0f))
                CompleteMove();
        });
    }
    co_await FadeIn();
}

void TutorialSystem::MoveJoystick(const Engine::Finger& finger) {
    if (!_onInitialized || _moveDone) return;
    const auto& screen = GetRuntime().Screen();
    const glm::vec2 p = finger.ScreenPosition;
    // Only positions up to 1/3.5 of the width and 1/2.5 of the height count: on a 1400 by 1000
    // screen, x and y up to 400 each.
    if (p.x > static_cast<float>(screen.Width) / 3.5f || p.y > static_cast<float>(screen.Height) / 2.5f) return;
    CompleteMove();
}

void TutorialSystem::CompleteMove() {
    if (_moveDone) return;
    // Fingers and keys can both lead here; the flag lets the step finish once, so MoveJoystickDone
    // starts once.
    _moveDone = true;
    // Drops the key check before the next step adds its own listener, or both would run in each
    // Update.
    _event.RemoveAllListeners();
    if (_touchJoystick) _touchJoystick->UnregisterEventTutorial();
    Show(_handAnimationMove, false);
    StartRoutine(MoveJoystickDone());
}

Engine::Routine TutorialSystem::MoveJoystickDone() {
    co_await Engine::Wait(1.0);
    Unhighlight(_joystick);
    Send("1", Step::MoveJoystick, Action::Finish);
    AdsOff();
    co_await Engine::Wait(0.1);
    Send("2", Step::SwipeScreen, Action::Start);
    // The joystick moves the player no more in this scene.
    if (_touchJoystick) _touchJoystick->EnableJoystick = false;
    _currentTutorial = 2;
    StartRoutine(SwipeScreenStep());
}

// --- Step 2: turn the view ------------------------------------------------------

Engine::Routine TutorialSystem::SwipeScreenStep() {
    AdsOff();
    Highlight(_swipeAndTabBlock);
    Show(_handSwipeRight, true);
    Prompt(_prompts.Look);
    _event.AddListener([this] {
        if (!_dualTouchController) return;
        const glm::vec2 d = _dualTouchController->CurrentRotateDeltaInput;
        if (d.x == 0.0f && d.y == 0.0f) return;
        // The view can keep turning for many frames; without the removal each of them would start
        // another SwipeScreenDone.
        _event.RemoveAllListeners();
        StartRoutine(SwipeScreenDone());
    });
    co_await FadeIn();
}

Engine::Routine TutorialSystem::SwipeScreenDone() {
    co_await Engine::Wait(1.0);
    co_await Engine::Wait(0.1);
    Unhighlight(_swipeAndTabBlock);
    Send("2", Step::SwipeScreen, Action::Finish);
    AdsOff();
    Show(_handSwipeRight, false);
    // Advanced before the next routine starts, because Require and SkipTutorial report this
    // number.
    _currentTutorial = 3;
    StartRoutine(PlaceBlockStep());
}

}  // namespace Brickvale
