#pragma once
#include <array>
#include <glm/glm.hpp>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Service.h"
#include "engine/physics/CollisionPiece.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

class Scene;

// The physics of one scene, kept in the scene's services. Each fixed step the
// engine calls PhysicsStep (move the bodies) after every FixedUpdate, then
// AfterPhysicsStep (report the contacts), then the end-of-step routines.
//
// Dynamic bodies move in sub-steps short enough that nothing passes through a
// block at any speed, are pushed out of what they touch, and lose the part of
// their velocity that points into it. There is no friction and no bounce: the
// game sets velocities itself.
class PhysicsWorld : public Service {
public:
    // The scene's world, created on first use.
    static PhysicsWorld& Of(Scene& scene);
    static PhysicsWorld* Find(Scene& scene);

    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    // Shapes closer than this are in contact and reported.
    float ContactOffset = 0.01f;

    void PhysicsStep(float dt) override { Simulate(dt); }
    void AfterPhysicsStep(float /*dt*/) override { DeliverContacts(); }

    // Moves every body by one step. Contacts wait for DeliverContacts.
    void Simulate(float dt);
    void DeliverContacts();

    // Nearest hit along a ray on the given layers; `ignore` is skipped (a body's own collider).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::max(),
                 LayerMask mask = AllLayers, const Collider* ignore = nullptr) const;
    // Colliders on the given layers that touch the sphere; `out` is cleared first.
    void OverlapSphere(glm::vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out) const;
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, LayerMask mask = AllLayers) const;
    // Colliders on the given layers reaching into the box (touching its faces is not enough).
    void OverlapBox(glm::vec3 center, glm::vec3 halfExtents, LayerMask mask, std::vector<Collider*>& out) const;
    std::vector<Collider*> OverlapBox(glm::vec3 center, glm::vec3 halfExtents, LayerMask mask = AllLayers) const;

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    [[nodiscard]] bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // The contacts found for a body in the last step (empty for kinematic ones).
    const std::vector<ContactPoint>& ContactsOf(const Rigidbody& body) const;

    // Called by colliders and bodies as they are enabled and disabled.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

private:
    struct BodyState {
        Rigidbody* Body = nullptr;
        Collider* Shape = nullptr;  // the sphere, capsule or box it moves with
        std::vector<ContactPoint> Contacts;
        std::vector<Collider*> Touching;
        std::vector<Collider*> TouchingBefore;
    };

    void SimulateBody(BodyState& state, float dt);
    template <typename Shape>
    void MoveShape(BodyState& state, const Shape& relative, float maxStep, glm::vec3& position, glm::vec3& velocity,
                   float dt);
    static void AddMerged(std::vector<ContactPoint>& contacts, const ContactPoint& contact);
    void GatherPieces(const BodyState& state, const Geometry::Aabb& region);
    bool Collides(const Collider& a, const Collider& b) const;
    void Report(std::size_t index);
    void Compact();

    std::vector<Collider*> _colliders;
    std::vector<BodyState> _bodies;
    std::array<std::uint32_t, 32> _ignoredLayers{};
    std::vector<std::pair<const Collider*, const Collider*>> _ignoredPairs;
    std::vector<CollisionPiece> _pieces;
    Collision _collision;
    Collision _mirrored;
    std::vector<Collider*> _touchingScratch;
    std::vector<Collider*> _beforeScratch;
    std::vector<ContactPoint> _contactsScratch;
    bool _delivering = false;
    bool _needsCompact = false;
};

}  // namespace Engine
