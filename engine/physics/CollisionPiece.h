#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

// One convex piece of static geometry near a moving body, gathered once per
// step: a voxel cell box, a box collider or another round collider.
struct CollisionPiece {
    enum class Kind : std::uint8_t { Box, OrientedBox, Rounded };
    // Faces of a voxel box that touch a full neighbour: nothing can touch them,
    // so contact normals never point through them (no snags on block seams).
    enum Face : std::uint8_t { NegX = 1, PosX = 2, NegY = 4, PosY = 8, NegZ = 16, PosZ = 32 };

    Kind PieceKind = Kind::Box;
    std::uint8_t BlockedFaces = 0;
    Geometry::Aabb Box;          // Box: world bounds; OrientedBox: [-half, half] in its own frame
    glm::vec3 Center{0.0f};      // OrientedBox
    glm::mat3 Axes{1.0f};        // OrientedBox: columns are its x, y, z in world space
    Geometry::RoundedSegment Rounded;
    Collider* Owner = nullptr;

    [[nodiscard]] Geometry::Aabb WorldBounds() const;
};

// Contact of a round body with a piece when closer than reach; the normal
// points from the piece to the body, Separation < 0 means overlap.
std::optional<ContactPoint> ContactWith(const Geometry::RoundedSegment& body, const CollisionPiece& piece,
                                        float reach);
std::optional<ContactPoint> ContactWith(const Geometry::OrientedBox& body, const CollisionPiece& piece, float reach);

}  // namespace Engine
