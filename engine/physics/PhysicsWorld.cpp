/*
 * Keeps a scene's registered colliders and bodies, moves the bodies and tells listeners what they
 * touch. Simulate comes first: for a dynamic body it gathers the collision pieces around the
 * planned path, advances in sub-steps with push-out, and stores the contacts at the final
 * position. DeliverContacts then turns those contacts into enter, stay and exit calls by comparing
 * them with the previous report. Listeners may remove bodies while they are told, so removal
 * blanks the entry and the erasing waits until delivery ends. Ray and overlap queries read the
 * collider list directly.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RoundCollider.h"

namespace Engine {
namespace {

// Each sub-step moves a body at most this share of its radius, so a body is
// caught by a face before its centre can cross it.
constexpr float SubStepShareOfRadius = 0.5f;
constexpr int MaxSubSteps = 64;
// Each pass corrects only the deepest overlap, so a corner of several faces needs more than one.
// The cap ends the loop when opposing faces keep pushing the body back and forth.
constexpr int MaxResolveIterations = 8;
// Bodies are left this far out of what they touch, inside the contact offset.
constexpr float RestingGap = 1e-4f;

// The cast finds the listener interface on a component of whatever class. The enabled check is
// made just before each call, so a component switched off by an earlier listener is passed over.
template <typename Fn>
void ForEachListener(GameObject& object, Fn&& fn) {
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* listener = dynamic_cast<CollisionListener*>(component.get())) fn(*listener);
    }
}

}  // namespace

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (PhysicsWorld* world = Find(scene)) return *world;
    return scene.Services().Add<PhysicsWorld>();
}

// Null until Of has added the world; this lookup does not create one.
PhysicsWorld* PhysicsWorld::Find(Scene& scene) { return scene.Services().Get<PhysicsWorld>(); }

void PhysicsWorld::AddCollider(Collider& collider) {
    // The _world pointer doubles as the membership mark, so a repeated call leaves a single entry
    // in the list.
    if (collider._world == this) return;
    collider._world = this;
    _colliders.push_back(&collider);
}

// Drops the collider from the list, the ignored pairs and each body's state, so no later step
// reaches it through them. As TouchingBefore loses it too, a collider removed between deliveries
// causes no exit call. Its ignored pairs do not return when it is added again.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider._world != this) return;
    collider._world = nullptr;
    std::erase(_colliders, &collider);
    std::erase_if(_ignoredPairs, [&](const auto& p) { return p.first == &collider || p.second == &collider; });
    for (BodyState& s : _bodies) {
        std::erase(s.Touching, &collider);
        std::erase(s.TouchingBefore, &collider);
        std::erase_if(s.Contacts, [&](const ContactPoint& c) { return c.OtherCollider == &collider; });
        // With no shape, SimulateBody searches for another one the next time it moves the body
        // dynamically.
        if (s.Shape == &collider) s.Shape = nullptr;
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body._world == this) return;
    body._world = this;
    BodyState state;
    state.Body = &body;
    _bodies.push_back(std::move(state));
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body._world != this) return;
    body._world = nullptr;
    // The entry is blanked first because DeliverContacts walks the list by index; erasing during
    // delivery would shift the bodies behind it.
    for (BodyState& s : _bodies) {
        if (s.Body == &body) s.Body = nullptr;
    }
    _needsCompact = true;
    if (!_delivering) Compact();
}

void PhysicsWorld::Compact() {
    std::erase_if(_bodies, [](const BodyState& s) { return s.Body == nullptr; });
    _needsCompact = false;
}

// Sets the bit in both rows, which keeps the table symmetric: ignoring layers 3 and 5 sets bit 5
// of row 3 and bit 3 of row 5. Indices outside 0 to 31 are turned away, since shifting a 32-bit
// value by 32 or more is undefined.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (ignore) {
        _ignoredLayers[a] |= 1u << b;
        _ignoredLayers[b] |= 1u << a;
    } else {
        _ignoredLayers[a] &= ~(1u << b);
        _ignoredLayers[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (_ignoredLayers[a] >> b) & 1u;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    // A pair is stored once, in the order given, so both lookup and removal have to compare both
    // orders.
    const bool present = GetIgnoreCollision(a, b);
    if (ignore && !present) _ignoredPairs.emplace_back(&a, &b);
    if (!ignore && present) {
        std::erase_if(_ignoredPairs, [&](const auto& p) {
            return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
        });
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return std::any_of(_ignoredPairs.begin(), _ignoredPairs.end(), [&](const auto& p) {
        return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
    });
}

// Either rule alone keeps two colliders apart. Only GatherPieces asks this; ray and overlap
// queries go by their layer mask.
bool PhysicsWorld::Collides(const Collider& a, const Collider& b) const {
    return !GetIgnoreLayerCollision(a.Layer(), b.Layer()) && !GetIgnoreCollision(a, b);
}

// Returns a reference into the body's state, or to a shared empty list for an unknown body. Don't
// hold it across a step or a change to the body list.
const std::vector<ContactPoint>& PhysicsWorld::ContactsOf(const Rigidbody& body) const {
    static const std::vector<ContactPoint> none;
    for (const BodyState& s : _bodies) {
        if (s.Body == &body) return s.Contacts;
    }
    return none;
}

void PhysicsWorld::Simulate(float dt) {
    // A step of zero or less leaves positions and the last contacts as they are, and keeps
    // SimulateBody from dividing by zero.
    if (dt <= 0.0f) return;
    for (BodyState& state : _bodies) {
        if (state.Body) SimulateBody(state, dt);
    }
}

// Refills _pieces, whose storage is reused from body to body. Colliders attached to the same body
// are left out, or it would be pushed away from its own parts. The state must have a shape,
// because the layer test reads it.
void PhysicsWorld::GatherPieces(const BodyState& state, const Geometry::Aabb& region) {
    _pieces.clear();
    for (Collider* c : _colliders) {
        if (c == state.Shape || c->AttachedRigidbody() == state.Body) continue;
        if (!Collides(*state.Shape, *c)) continue;
        if (!c->WorldBounds().Overlaps(region)) continue;
        c->GatherPieces(region, _pieces);
    }
}

void PhysicsWorld::SimulateBody(BodyState& state, float dt) {
    Rigidbody& body = *state.Body;
    Transform& transform = body.GetTransform();
    // Cleared before the kinematic branch returns, so a body that turns kinematic has no contacts
    // left and its listeners get exits in the next report.
    state.Contacts.clear();
    if (body._pendingRotation) {
        transform.SetRotation(*body._pendingRotation);
        body._pendingRotation.reset();
    }
    if (body.IsKinematic) {
        const glm::vec3 from = transform.Position();
        // Without a target the body drifts by its velocity. With one, the velocity is worked out
        // from the move: 0.1 units in 0.02 seconds gives 5 units per second.
        const glm::vec3 to = body._pendingPosition.value_or(from + body._velocity * dt);
        if (body._pendingPosition) body._velocity = (to - from) / dt;
        body._pendingPosition.reset();
        transform.SetPosition(to);
        return;
    }
    if (body._pendingPosition) {
        transform.SetPosition(*body._pendingPosition);
        body._pendingPosition.reset();
    }
    glm::vec3 velocity = body._velocity;
    // Gravity is added before the move, so the position already uses the new speed. From rest,
    // with a step of 0.02 and the default gravity, the speed becomes 0.1962 downwards and the body
    // falls 0.003924.
    if (body.UseGravity) velocity += Gravity * dt;

    // The shape found is kept until it is removed or disabled. Round shapes are tried before
    // boxes, and a body with neither moves freely.
    if (!state.Shape || !state.Shape->IsActiveAndEnabled()) {
        GameObject& object = body.GetGameObject();
        state.Shape = object.GetComponentInChildren<RoundCollider>();
        if (!state.Shape) state.Shape = object.GetComponentInChildren<BoxCollider>();
    }
    glm::vec3 position = transform.Position();
    if (auto* round = dynamic_cast<RoundCollider*>(state.Shape)) {
        // Taken relative to the body's position, so MoveShape can try any position with one
        // translation and leave the transform alone until the end.
        const Geometry::RoundedSegment relative = round->RoundedShape()->Moved(-position);
        MoveShape(state, relative, relative.Radius * SubStepShareOfRadius, position, velocity, dt);
    } else if (auto* box = dynamic_cast<BoxCollider*>(state.Shape)) {
        const Geometry::OrientedBox relative = box->OrientedShape().Moved(-position);
        // The thinnest half extent takes the place of the radius, so a flat box moves in shorter
        // sub-steps: halves of 0.5, 0.1 and 0.5 allow 0.05 each.
        const float thinnest = std::min({relative.Half.x, relative.Half.y, relative.Half.z});
        MoveShape(state, relative, thinnest * SubStepShareOfRadius, position, velocity, dt);
    } else {
        position += velocity * dt;  // nothing to collide with
    }
    transform.SetPosition(position);
    body._velocity = velocity;
}

// Each sub-step first moves freely, then pushes the shape out of its deepest overlap until none is
// left. The results go back through position and velocity; the caller writes them to the body.
template <typename Shape>
void PhysicsWorld::MoveShape(BodyState& state, const Shape& relative, float maxStep, glm::vec3& position,
                             glm::vec3& velocity, float dt) {
    // The shape relative to the body's position, moved along as it goes.
    const Shape start = relative.Moved(position);
    const glm::vec3 travel = velocity * dt;
    const float reach = ContactOffset + 0.05f;
    // One gathering serves all sub-steps. The margin is there because push-outs can take the shape
    // off the straight path and the final contact search looks ContactOffset further out.
    GatherPieces(state, start.Bounds().Union(start.Moved(travel).Bounds()).Expanded(reach));

    // The lower limit keeps a shape of no thickness from causing a division by zero.
    maxStep = std::max(1e-3f, maxStep);
    // Rounding up keeps a sub-step within maxStep as long as the cap is not reached: travel of 0.9
    // with maxStep 0.25 gives 4 sub-steps of 0.225. At least one runs, so a body at rest is still
    // pushed out of overlaps.
    const int subSteps = std::clamp(static_cast<int>(std::ceil(glm::length(travel) / maxStep)), 1, MaxSubSteps);
    const float subDt = dt / static_cast<float>(subSteps);
    for (int i = 0; i < subSteps; ++i) {
        // Uses the velocity as corrected by earlier sub-steps, so after hitting a wall the body
        // slides along it with what is left.
        position += velocity * subDt;
        for (int iteration = 0; iteration < MaxResolveIterations; ++iteration) {
            const Shape shape = relative.Moved(position);
            const Geometry::Aabb bounds = shape.Bounds();
            std::optional<ContactPoint> deepest;
            for (const CollisionPiece& piece : _pieces) {
                if (!piece.WorldBounds().Overlaps(bounds)) continue;
                auto c = ContactWith(shape, piece, 0.0f);
                // Overlaps shallower than 1e-5 count as resolved. A push leaves a gap of 1e-4, so
                // a face just dealt with does not ask for another pass.
                if (c && c->Separation < -1e-5f && (!deepest || c->Separation < deepest->Separation)) deepest = c;
            }
            if (!deepest) break;
            // Separation is negative here, so subtracting it adds the depth: an overlap of 0.03
            // moves the body 0.0301 along the normal.
            position += deepest->Normal * (RestingGap - deepest->Separation);
            // Only the part pointing into the surface goes: (3, -2, 0) on a floor becomes (3, 0,
            // 0). Velocity already leading away is kept, so a jump is not cancelled by the floor.
            const float into = glm::dot(velocity, deepest->Normal);
            if (into < 0.0f) velocity -= deepest->Normal * into;
        }
    }

    // Contacts are searched at the final position with a wider margin, so a body resting at
    // RestingGap still counts as touching with the default offset.
    const Shape shape = relative.Moved(position);
    const Geometry::Aabb bounds = shape.Bounds().Expanded(ContactOffset);
    for (const CollisionPiece& piece : _pieces) {
        if (!piece.WorldBounds().Overlaps(bounds)) continue;
        if (auto c = ContactWith(shape, piece, ContactOffset)) AddMerged(state.Contacts, *c);
    }
}

void PhysicsWorld::AddMerged(std::vector<ContactPoint>& contacts, const ContactPoint& contact) {
    // Touching one flat face made of many cells is one contact, at the middle
    // of the touching stretch, as with a single surface.
    for (ContactPoint& c : contacts) {
        if (c.OtherCollider != contact.OtherCollider || glm::dot(c.Normal, contact.Normal) < 0.99999f) continue;
        // Equal normals are not enough: two steps of a stair share one, so the points must also
        // lie in the same plane.
        if (std::abs(glm::dot(c.Normal, c.Point - contact.Point)) > 1e-4f) continue;
        // Running mean over the merged cells: points at 0, 1 and 2 give 0.5 after the second and 1
        // after the third. The separation keeps the deepest value.
        const float n = static_cast<float>(++c.MergedCount);
        c.Point += (contact.Point - c.Point) / n;
        c.Separation = std::min(c.Separation, contact.Separation);
        return;
    }
    contacts.push_back(contact);
    contacts.back().MergedCount = 1;
}

void PhysicsWorld::DeliverContacts() {
    _delivering = true;
    // Goes by index and reads the size anew each time, because a listener may add a body and make
    // the vector move its storage.
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
        if (_bodies[i].Body) Report(i);
    }
    _delivering = false;
    if (_needsCompact) Compact();
}

// A collider touched now but not in the last report gives an enter, one in both a stay, and one
// only in the last report an exit.
void PhysicsWorld::Report(std::size_t index) {
    BodyState& state = _bodies[index];
    state.Touching.clear();
    // A collider touched on several faces is listed once, so it leads to one call carrying all its
    // contacts.
    for (const ContactPoint& c : state.Contacts) {
        if (std::find(state.Touching.begin(), state.Touching.end(), c.OtherCollider) == state.Touching.end())
            state.Touching.push_back(c.OtherCollider);
    }
    // Copies (into reused buffers): a listener may disable colliders or
    // bodies while it is told.
    _touchingScratch = state.Touching;
    _beforeScratch = state.TouchingBefore;
    _contactsScratch = state.Contacts;
    const std::vector<Collider*>& touching = _touchingScratch;
    const std::vector<Collider*>& before = _beforeScratch;
    const std::vector<ContactPoint>& contacts = _contactsScratch;
    Rigidbody* body = state.Body;
    Collider* shape = state.Shape;
    // Stored before any listener runs, since the state reference may dangle once a listener adds a
    // body. The code below uses the copies and looks the entry up by index.
    state.TouchingBefore = touching;

    for (Collider* other : touching) {
        _collision.OtherCollider = other;
        _collision.OtherRigidbody = other->AttachedRigidbody();
        _collision.Contacts.clear();
        _mirrored.OtherCollider = shape;
        _mirrored.OtherRigidbody = body;
        _mirrored.Contacts.clear();
        for (const ContactPoint& c : contacts) {
            if (c.OtherCollider != other) continue;
            _collision.Contacts.push_back(c);
            // The other object sees the same contact from its side, so the normal is reversed and
            // the collider named is the body's shape.
            ContactPoint m = c;
            m.Normal = -c.Normal;
            m.OtherCollider = shape;
            _mirrored.Contacts.push_back(m);
        }
        const bool entered = std::find(before.begin(), before.end(), other) == before.end();
        ForEachListener(body->GetGameObject(), [&](CollisionListener& l) {
            entered ? l.OnCollisionEnter(_collision) : l.OnCollisionStay(_collision);
        });
        // When both colliders sit on one object, its listeners have already been told just above.
        if (&other->GetGameObject() != &body->GetGameObject()) {
            ForEachListener(other->GetGameObject(), [&](CollisionListener& l) {
                entered ? l.OnCollisionEnter(_mirrored) : l.OnCollisionStay(_mirrored);
            });
        }
        if (index >= _bodies.size() || _bodies[index].Body != body) return;  // it went away while being told
    }
    for (Collider* other : before) {
        if (std::find(touching.begin(), touching.end(), other) != touching.end()) continue;
        // The colliders no longer touch, so listeners learn which one left but get no contact
        // points.
        Collision gone;
        gone.OtherCollider = other;
        gone.OtherRigidbody = other->AttachedRigidbody();
        ForEachListener(body->GetGameObject(), [&](CollisionListener& l) { l.OnCollisionExit(gone); });
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                           const Collider* ignore) const {
    // The nearest distance so far becomes the limit for the next collider. At equal distances the
    // collider registered first wins, and hit stays untouched when nothing is found.
    bool found = false;
    RaycastHit candidate;
    for (Collider* c : _colliders) {
        if (c == ignore || !(mask & LayerBit(c->Layer()))) continue;
        if (c->Raycast(ray, candidate, found ? hit.Distance : maxDistance)) {
            if (!found || candidate.Distance < hit.Distance) hit = candidate;
            found = true;
        }
    }
    return found;
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out) const {
    out.clear();
    for (Collider* c : _colliders) {
        if (!(mask & LayerBit(c->Layer()))) continue;
        if (c->OverlapsSphere(center, radius)) out.push_back(c);
    }
}

void PhysicsWorld::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, LayerMask mask,
                              std::vector<Collider*>& out) const {
    out.clear();
    // Taking absolute values keeps Min at or below Max even if a half extent is negative.
    const Geometry::Aabb box{center - glm::abs(halfExtents), center + glm::abs(halfExtents)};
    for (Collider* c : _colliders) {
        if (!(mask & LayerBit(c->Layer()))) continue;
        if (c->OverlapsBox(box)) out.push_back(c);
    }
}

// Allocates a new list per call; frequent callers can reuse their own through the overload above.
std::vector<Collider*> PhysicsWorld::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, LayerMask mask) const {
    std::vector<Collider*> out;
    OverlapBox(center, halfExtents, mask, out);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, LayerMask mask) const {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, mask, out);
    return out;
}

}  // namespace Engine
