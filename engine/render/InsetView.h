#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

// A small view of its own drawn over the finished world, for models that
// belong to the viewer rather than to the world (a first-person player's
// hands): they never sink into a wall, and they keep their place and size on
// screen whatever the camera does. Its space looks along +z, +y up, +x right.
struct InsetView {
    glm::vec2 Min{0.0f};   // window pixels from the top left
    glm::vec2 Size{0.0f};  // nothing is drawn while either side is empty
    float FieldOfView = 40.0f;  // vertical, degrees
    // Moves the picture inside the rectangle, in halves of its size: (-1, 1)
    // puts the eye's line of sight on the top left corner, so models below
    // and right of the eye, seen from above as hands are, fill the rectangle.
    glm::vec2 Shift{0.0f};
    // The share of the sky's light that reaches the models (0 to 1), so
    // hands darken in a cave as the walls round them do.
    float SkyLight = 1.0f;
    float NearClip = 0.05f;
    float FarClip = 20.0f;

    [[nodiscard]] bool Empty() const { return Size.x < 1.0f || Size.y < 1.0f; }
    // Perspective of the rectangle's own shape, shifted; clip depth -1..1.
    [[nodiscard]] glm::mat4 Projection() const;
    // The window pixel (from the top left) a point of the view's space lands on.
    [[nodiscard]] glm::vec2 WindowPoint(glm::vec3 viewPoint) const;
};

// Marks an object whose box models draw into an inset view instead of the
// world: each part is placed in the view by its transform relative to this
// object, which is the view's eye.
class InsetModelView : public Component {
public:
    InsetView View;
};

}  // namespace Engine
