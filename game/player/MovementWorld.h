#pragma once
#include <glm/glm.hpp>

namespace Brickvale {

// What the movement asks of the world it walks in. Without one the world
// counts as initialised and every chunk as rendered.
class MovementWorld {
public:
    virtual ~MovementWorld() = default;
    [[nodiscard]] virtual bool Initialized() const = 0;
    // The chunk that holds the position exists and is rendered.
    [[nodiscard]] virtual bool ChunkExists(glm::vec3 position) const = 0;
    [[nodiscard]] virtual bool ChunkRendered(glm::vec3 position) const = 0;
    // Frees the body from solid cells, onto the surface of its column.
    virtual void Unstuck(glm::vec3& /*position*/) {}
};

}  // namespace Brickvale
