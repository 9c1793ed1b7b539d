/*
 * Works out where a turned model and its warning frame lie in the world, using the same rotation
 * helpers as the building records so that preview and record agree.
 */
#include "game/building/PreviewGeometry.h"

#include <cmath>

#include "game/state/BuildingGeometry.h"

namespace Brickvale {

int QuarterTurnIndex(int degrees) {
    switch (degrees) {
        case 90: return 1;
        case 180: return 2;
        case 270: return 3;
        default: return 0;
    }
}

glm::ivec2 TurnXZ(glm::ivec2 v, int degrees) {
    const glm::ivec3 turned = LocalToWorldOffset({v.x, 0, v.y}, degrees);
    return {turned.x, turned.z};
}

glm::ivec3 PlacementOrigin(glm::dvec3 target, glm::ivec3 size, int offsetY, int degrees) {
    // Halves round down: a 5 × 3 base at target x 10.5, z 20.5 starts at x 8, z 19. Turned by 90°
    // the half (2, 1) becomes (1, -2), so it starts at x 9, z 22.
    const glm::ivec2 half = TurnXZ({size.x / 2, size.z / 2}, degrees);
    return {static_cast<int>(std::floor(target.x - half.x)), static_cast<int>(std::floor(target.y - 0.5 + offsetY)),
            static_cast<int>(std::floor(target.z - half.y))};
}

WarningFramePlacement WarningFrameFor(glm::ivec3 origin, glm::ivec3 size, int degrees) {
    const Footprint box = FootprintOf(glm::vec3(origin), size, degrees);
    WarningFramePlacement frame;
    frame.Centre = {(box.Min.x + box.Max.x) * 0.5f, static_cast<float>(origin.y) + 0.1f, (box.Min.z + box.Max.z) * 0.5f};
    // Uses the unturned size because Degrees carries the turn.
    frame.Scale = {static_cast<float>(size.x + 1), static_cast<float>(size.z + 1), 1.0f};
    frame.Degrees = static_cast<float>(degrees == 90 || degrees == 180 || degrees == 270 ? degrees : 0);
    return frame;
}

}  // namespace Brickvale
