#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/InputDevices.h"

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Brickvale {

class DualTouchController;

// The joystick widget: its own rectangle and the knob inside it.
struct Joystick {
    Engine::RectTransform* RectTransform = nullptr;
    Engine::RectTransform* Knob = nullptr;
};

// A floating joystick: a finger put down in the bottom-left zone of the
// screen brings the widget under it, and its offset from there is the
// movement vector, fed to the touch scheme every frame.
class TouchJoystick : public Engine::Component {
public:
    bool EnableJoystick = false;
    glm::vec2 _joystickSize{300.0f, 300.0f};
    Joystick _joystick;
    DualTouchController* _dualTouchController = nullptr;
    Engine::Canvas* _canvas = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    [[nodiscard]] glm::vec2 MovementAmount() const { return _movementAmount; }
    [[nodiscard]] std::optional<int> MovementFinger() const { return _movementFinger; }

protected:
    // A variant of the joystick may gate the finger handlers.
    virtual void HandleFingerDown(const Engine::Finger& finger);
    virtual void HandleFingerMove(const Engine::Finger& finger);
    virtual void HandleFingerUp(const Engine::Finger& finger);

private:
    void Subscribe();
    glm::vec3 ScreenToWorld(glm::vec2 screenPoint) const;

    std::optional<int> _movementFinger;  // the finger's touch id
    glm::vec2 _movementAmount{0.0f};
    glm::vec3 _originalPosition{0.0f};
    Engine::ListenerId _down = 0, _move = 0, _up = 0;
    bool _subscribed = false;
};

}  // namespace Brickvale
