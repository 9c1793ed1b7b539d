#pragma once
#include "engine/core/Event.h"
#include "game/input/TouchJoystick.h"

namespace Brickvale {

class TutorialSystem;

// The tutorial's movement joystick: a TouchJoystick whose finger handlers act
// only while EnableJoystick is set, and which hands every finger move to the
// tutorial's MoveJoystick until told to stop. A finger already driving it is
// still let go when lifted after the joystick was switched off, so the knob
// does not stay stuck off centre.
class TouchJoystickTutorial : public TouchJoystick {
public:
    TutorialSystem* _tutorialSystem = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Stops handing finger moves to the tutorial.
    void UnregisterEventTutorial();
    [[nodiscard]] bool TutorialListening() const { return _tutorialMove != 0; }

protected:
    void HandleFingerDown(const Engine::Finger& finger) override;
    void HandleFingerMove(const Engine::Finger& finger) override;
    void HandleFingerUp(const Engine::Finger& finger) override;

private:
    void RegisterEventTutorial();

    Engine::ListenerId _tutorialMove = 0;
    bool _tutorialDone = false;  // unregistered for good
};

}  // namespace Brickvale
