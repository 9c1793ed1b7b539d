/*
 * Keeps one static list of source pointers, which it does not own, and adds up their pulls on each
 * query.
 */
#include "game/player/CustomGravity.h"

#include <algorithm>

#include "game/player/GravitySource.h"

namespace Brickvale {

std::vector<GravitySource*> CustomGravity::sources;

void CustomGravity::Register(GravitySource* source) { sources.push_back(source); }

void CustomGravity::Unregister(GravitySource* source) {
    // An unregistered source is ignored; a duplicate loses one entry per call.
    auto it = std::find(sources.begin(), sources.end(), source);
    if (it != sources.end()) sources.erase(it);
}

glm::vec3 CustomGravity::GetGravity(glm::vec3 position, glm::vec3& upAxis) {
    glm::vec3 g(0.0f);
    for (const GravitySource* source : sources) g += source->GetGravity(position);
    const float length = glm::length(g);
    // Gravity (0, -10, 0) gives up (0, 1, 0); the threshold avoids dividing by a near-zero length.
    upAxis = length > 0.00001f ? -g / length : glm::vec3(0.0f);
    return g;
}

glm::vec3 CustomGravity::GetGravity(glm::vec3 position) {
    glm::vec3 up;
    return GetGravity(position, up);
}

}  // namespace Brickvale
