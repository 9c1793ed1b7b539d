#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Brickvale {

// A pointing hand that shows the player what to do: it slides from one
// anchored position to another again and again (drag the joystick, swipe the
// view), or taps in place. Given a world object it taps over where that
// object shows on the screen.
class TutorialHandHint : public Engine::Component {
public:
    enum class Motion { Slide, Tap };
    Motion Kind = Motion::Slide;
    glm::vec2 From{0.0f};
    glm::vec2 To{0.0f};
    float Period = 1.2f;  // seconds of one slide or one tap
    Engine::GameObject* FollowWorld = nullptr;
    glm::vec2 FollowOffset{0.0f};  // canvas units from the followed point (the fingertip's offset)
    Engine::Canvas* Canvas = nullptr;

    void OnEnable() override;
    void Update() override;

private:
    void Follow(Engine::RectTransform& rect);
    float _phase = 0.0f;
};

}  // namespace Brickvale
