/*
 * Works out from the current contact points what the player stands on and whether a ledge ahead is
 * low enough to climb. FindStep measures from the ground contact it is given, tries the contacts
 * that face the movement, and leaves its result in _stepHeightMargin.
 */
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/MovementMath.h"
#include "game/player/PlayerManager.h"

namespace Brickvale {

// Among upward-facing contacts the flattest wins, the one with the largest normal y. The output is
// written even when nothing is found, so check the return value first.
bool PlayerManager::FindGroundContact(Engine::ContactPoint& ground) const {
    bool found = false;
    Engine::ContactPoint best;
    for (const Engine::ContactPoint& contact : allContactPoints) {
        const glm::vec3 n = contact.Normal;
        if (n.y > 0.0001f && (!found || n.y > best.Normal.y)) {
            best = contact;
            found = true;
        } else if (glm::dot(n, _upAxis) > -0.1f) {
            if (found && !(n.y > best.Normal.y)) continue;
            // A swimmer at the surface may push off the side of a block.
            if (IsInWater && !IsUnderwater) {
                best = contact;
                found = true;
            }
        }
    }
    ground = best;
    return found;
}

glm::vec3 PlayerManager::ProbingDirection(glm::vec3 m) const {
    const Engine::Transform& body = GetTransform();
    if (ModeCamera == Brickvale::ModeCamera::ThirdPerson) return MovementMath::SafeNormalize(body.Forward());
    // The input direction in the body's horizontal frame: its right turned by the input's angle.
    const glm::vec3 flat = MovementMath::SafeNormalize(glm::vec3(m.x, 0.0f, m.z));
    float angle = glm::degrees(std::acos(glm::clamp(glm::dot(glm::vec3(1.0f, 0.0f, 0.0f), flat), -1.0f, 1.0f)));
    // The arc cosine gives only 0 to 180 degrees, so the sign of z tells forward from back: z = 1
    // gives 90 and z = -1 gives -90.
    if (m.z < 0.0f) angle = -angle;
    const glm::quat turn = glm::angleAxis(glm::radians(-angle), glm::vec3(0.0f, 1.0f, 0.0f));
    return MovementMath::SafeNormalize(turn * body.Right());
}

bool PlayerManager::FindStep(const Engine::ContactPoint& ground, glm::vec3 m) {
    // Cleared first, so a failed search leaves no margin from an earlier one.
    _stepHeightMargin = 0.0f;
    if (m.x * m.x + m.z * m.z < 0.0001f) return false;
    const glm::vec3 probe = ProbingDirection(m);
    for (const Engine::ContactPoint& contact : allContactPoints) {
        // Only faces that stand against the movement can be stepped onto.
        if (glm::dot(probe, contact.Normal) > 0.1f) continue;
        if (ResolveStepUp(contact, ground)) return true;
    }
    return false;
}

bool PlayerManager::ResolveStepUp(const Engine::ContactPoint& wall, const Engine::ContactPoint& ground) {
    // Only nearly upright faces count as the side of a step.
    if (std::abs(wall.Normal.y) >= 0.01f) return false;
    if (!(wall.Point.y - ground.Point.y < _maxStepHeight)) return false;
    if (!wall.OtherCollider) return false;
    // Points into the wall, so the downward ray starts over the ledge and does not graze its face.
    const glm::vec3 inward = MovementMath::SafeNormalize(glm::vec3(-wall.Normal.x, 0.0f, -wall.Normal.z));
    const float top = ground.Point.y + _maxStepHeight + 0.0001f;
    const Engine::Ray down{{wall.Point.x + inward.x * _stepSearchOvershoot, top,
                            wall.Point.z + inward.z * _stepSearchOvershoot},
                           {0.0f, -1.0f, 0.0f}};
    Engine::RaycastHit hit;
    // Asks only the wall's own collider, so nothing else can be taken for the ledge.
    if (!wall.OtherCollider->Raycast(down, hit, _maxStepHeight)) return false;
    // This is the gap above the ledge, not its height: with a limit of 0.6 and a ledge 0.5 up, it
    // is 0.1001.
    _stepHeightMargin = top - hit.Point.y;
    return true;
}

}  // namespace Brickvale
