#pragma once
#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

namespace Brickvale {

class InputControllerBase;
class InputProvider;

// The third-person rig: orbits a target at a fixed distance. The horizontal
// axis is the yaw in degrees; the vertical axis 0..1 runs from the lowest to
// the highest pitch. While active it turns from the input's look delta.
class OrbitCameraRig : public Engine::Component {
public:
    Engine::GameObject* Follow = nullptr;
    InputControllerBase* InputProvider = nullptr;
    // The look delta comes through this provider when it is set.
    Brickvale::InputProvider* AxisProvider = nullptr;
    float HorizontalAxisValue = 0.0f;  // degrees
    float VerticalAxisValue = 0.5f;    // 0..1
    float Distance = 4.5f;
    float TargetHeight = 1.6f;  // above the target's pivot: the orbit turns about a point over the head
    // Framing the followed figure: the rig stands this far to the right, so
    // the figure is left of the aim (over the shoulder), and the view turns
    // down until the figure's middle (FigureHeight above the pivot) sits at
    // FigureScreenHeight on screen (-1 bottom, 1 top): always whole, above
    // the toolbar, at every pitch.
    float ShoulderOffset = 0.9f;
    float FigureHeight = 0.05f;
    float FigureScreenHeight = -0.1f;
    float MinPitch = -30.0f;
    float MaxPitch = 70.0f;
    float XSpeed = 2.0f;   // degrees per unit of delta per second
    float YSpeed = 0.01f;  // axis per unit of delta per second

    // Places the rig for the current axis values.
    void Place();
    void LateUpdate() override;
};

}  // namespace Brickvale
