/*
 * Adds to the base joystick a FingerMove listener that forwards moves to the TutorialSystem. Its
 * id in _tutorialMove, 0 when there is none, keeps the subscription single; _tutorialDone, once
 * set, prevents a new one.
 */
#include "game/tutorial/TouchJoystickTutorial.h"

#include "engine/input/InputDevices.h"
#include "game/tutorial/TutorialSystem.h"

namespace Brickvale {

void TouchJoystickTutorial::OnEnable() {
    TouchJoystick::OnEnable();
    RegisterEventTutorial();
}

void TouchJoystickTutorial::OnDisable() {
    if (_tutorialMove != 0) {
        if (Engine::InputDevices* devices = Engine::InputDevices::Current()) devices->FingerMove.RemoveListener(_tutorialMove);
        // _tutorialDone stays as it is, so a joystick that is switched on again resumes listening
        // unless it was unregistered.
        _tutorialMove = 0;
    }
    TouchJoystick::OnDisable();
}

void TouchJoystickTutorial::Update() {
    // A scene switched on before the devices existed subscribes on its first frame.
    RegisterEventTutorial();
    TouchJoystick::Update();
}

void TouchJoystickTutorial::RegisterEventTutorial() {
    Engine::InputDevices* devices = Engine::InputDevices::Current();
    if (!devices || !_tutorialSystem || _tutorialMove != 0 || _tutorialDone) return;
    // The lambda holds this, so the listener has to be removed before the joystick goes away.
    _tutorialMove = devices->FingerMove.AddListener(
        [this](const Engine::Finger& finger) { _tutorialSystem->MoveJoystick(finger); });
}

void TouchJoystickTutorial::UnregisterEventTutorial() {
    // Set even when there is no listener, or a later Update could still subscribe.
    _tutorialDone = true;
    if (_tutorialMove == 0) return;
    if (Engine::InputDevices* devices = Engine::InputDevices::Current()) devices->FingerMove.RemoveListener(_tutorialMove);
    _tutorialMove = 0;
}

void TouchJoystickTutorial::HandleFingerDown(const Engine::Finger& finger) {
    if (EnableJoystick) TouchJoystick::HandleFingerDown(finger);
}

void TouchJoystickTutorial::HandleFingerMove(const Engine::Finger& finger) {
    if (EnableJoystick) TouchJoystick::HandleFingerMove(finger);
}

void TouchJoystickTutorial::HandleFingerUp(const Engine::Finger& finger) {
    TouchJoystick::HandleFingerUp(finger);
}

}  // namespace Brickvale
