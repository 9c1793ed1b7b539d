#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Brickvale {

// Quarter turns of the preview: 90 -> 1, 180 -> 2, 270 -> 3, anything else -> 0.
int QuarterTurnIndex(int degrees);
// (a, b) on x and z turned about the vertical axis; 90° gives (b, -a).
glm::ivec2 TurnXZ(glm::ivec2 v, int degrees);

// The record origin (model cell (0, 0, 0)) of a model of `size` centred on
// the target cell centre `target`, turned by `degrees`.
glm::ivec3 PlacementOrigin(glm::dvec3 target, glm::ivec3 size, int offsetY, int degrees);

// The overlap warning: a flat frame one cell larger than the footprint on
// each side of x and z, lying just above the ground of the origin.
struct WarningFramePlacement {
    glm::vec3 Centre{0.0f};
    glm::vec3 Scale{1.0f};
    float Degrees = 0.0f;
};
WarningFramePlacement WarningFrameFor(glm::ivec3 origin, glm::ivec3 size, int degrees);

}  // namespace Brickvale
