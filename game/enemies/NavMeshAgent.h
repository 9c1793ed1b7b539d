#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace Brickvale {

class NavArea;

// Walks its object over a NavArea's mesh: toward a destination along a
// path, or at a set velocity. It moves the object (feet on the mesh) but
// turns it only when UpdateRotation is on.
class NavMeshAgent : public Engine::Component {
public:
    NavArea* Area = nullptr;
    Engine::NavAgentParams Params;
    bool UpdateRotation = true;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    // False while the agent is not on a mesh (not built yet, or nothing walkable).
    [[nodiscard]] bool OnMesh() const { return _agent != Engine::NoNavAgent; }
    // Set when the area's mesh is built and holds no ground for this agent.
    [[nodiscard]] bool NoGround() const { return _noGround; }
    bool SetDestination(glm::vec3 scenePosition);
    void Move(glm::vec3 velocity);
    void Stop();
    [[nodiscard]] glm::vec3 DesiredVelocity() const;
    [[nodiscard]] glm::vec3 Velocity() const;

private:
    void Join();

    Engine::NavAgentId _agent = Engine::NoNavAgent;
    bool _noGround = false;
    float _visualY = 0.0f;
};

}  // namespace Brickvale
