#pragma once
#include <glm/vec3.hpp>
#include <random>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/InputDevices.h"
#include "game/tutorial/TutorialHooks.h"

namespace Engine {
class Button;
class GameObject;
class HighlightMarker;
class HighlightOverlay;
class RectTransform;
class Text;
}  // namespace Engine

namespace Brickvale {

class InputControllerBase;
class PlayerManager;
class TouchJoystickTutorial;

// The first-play tutorial: five steps (move, turn the view, place a block,
// switch to hitting, hit a block), each darkening the screen but for its
// target, prompting, waiting for the player and reporting to analytics; then
// 100 gold and the world. Each step is a routine that installs a one-shot
// listener, and the listener starts the next step.
//
// The keyboard-and-mouse scheme runs the same script: W, A, S, D complete the
// move step, moving the mouse the look step, a left click places and hits, and
// Q (or the hit button) switches to hitting.
class TutorialSystem : public Engine::Component {
public:
    // Scene references; every one is required by the step that uses it.
    Engine::HighlightOverlay* _tutorialFadeImage = nullptr;
    Engine::Text* _textTutorial = nullptr;
    Engine::HighlightMarker* _joystick = nullptr;  // the movement controls' area
    TouchJoystickTutorial* _touchJoystick = nullptr;
    Engine::HighlightMarker* _swipeAndTabBlock = nullptr;  // the open play area
    // The scene's active input controller (the touch scheme on phones): the
    // tutorial reads its look delta and, with the keyboard, its movement.
    InputControllerBase* _dualTouchController = nullptr;
    TutorialToolBar* _toolbar = nullptr;
    Engine::Button* _changeModeBuildModel = nullptr;
    Engine::Button* _changeModeHit = nullptr;  // carries a highlight marker
    Engine::GameObject* _handAnimationMove = nullptr;
    Engine::GameObject* _handSwipeRight = nullptr;
    Engine::GameObject* _handAnimationPlaceBlock = nullptr;
    Engine::GameObject* _highlightRangePlaceBlock = nullptr;  // a world object
    Engine::RectTransform* _effectGold = nullptr;             // its children are the coins
    Engine::RectTransform* _goldPosition = nullptr;
    Engine::Button* _exitTutorial = nullptr;
    Engine::Button* _skipTutorial = nullptr;
    PlayerManager* _player = nullptr;  // unset: the scene's player

    TutorialPrompts _prompts;
    bool _keyboardScheme = false;  // W, A, S, D move instead of the joystick

    void Awake() override;
    void Start() override;
    void Update() override;

    // The tutorial's finger-move listener (step 1).
    void MoveJoystick(const Engine::Finger& finger);
    void ExitTutorial();
    void SkipTutorial();

    [[nodiscard]] int CurrentTutorial() const { return _currentTutorial; }
    [[nodiscard]] bool OnInitialized() const { return _onInitialized; }
    // Listeners that run every frame (the look step's).
    [[nodiscard]] std::size_t FrameListenerCount() const { return _event.ListenerCount(); }

private:
    enum class Action { Start, Finish, Skip };
    enum class Step { MoveJoystick, SwipeScreen, PlaceBlock, ToggleToHit, Complete };

    void Send(const char* stepOrder, Step step, Action action) const;
    void Prompt(const std::string& text);
    void Highlight(Engine::HighlightMarker* marker);
    void Unhighlight(Engine::HighlightMarker* marker);
    void Show(Engine::GameObject* object, bool visible);
    void AdsOff();
    bool Require(const void* reference, const char* name) const;
    PlayerManager* Player();

    // The script.
    void WorldReady();
    Engine::Routine MoveJoystickStep();
    void CompleteMove();
    Engine::Routine MoveJoystickDone();
    Engine::Routine SwipeScreenStep();
    Engine::Routine SwipeScreenDone();
    Engine::Routine PlaceBlockStep();
    void ClearPlot(glm::vec3 marker);
    void BlockPlaced();
    Engine::Routine ToggleToHitStep();
    void HitPressed();
    void BlockHit();
    void CompleteTutorial();
    Engine::Routine Closing();
    void PlayRewardEffect();
    Engine::Routine FadeIn();

    bool _onInitialized = false;
    Engine::Event<> _event;
    int _currentTutorial = 0;
    bool _worldReady = false;
    bool _moveDone = false;
    bool _leaving = false;
    Engine::ListenerId _hitPressListener = 0;
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace Brickvale
