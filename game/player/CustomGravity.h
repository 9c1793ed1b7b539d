#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace Brickvale {

class GravitySource;

// The world's gravity: the sum over the enabled gravity sources.
class CustomGravity {
public:
    CustomGravity() = delete;

    static void Register(GravitySource* source);
    static void Unregister(GravitySource* source);
    // The summed gravity at a position; upAxis is its opposite at unit length,
    // or zero when there is no gravity at all.
    static glm::vec3 GetGravity(glm::vec3 position, glm::vec3& upAxis);
    static glm::vec3 GetGravity(glm::vec3 position);

    // Registered sources, in registration order.
    static const std::vector<GravitySource*>& Sources() { return sources; }

private:
    static std::vector<GravitySource*> sources;
};

}  // namespace Brickvale
