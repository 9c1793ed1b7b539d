#include "game/enemies/NavMeshAgent.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/enemies/NavArea.h"

namespace Brickvale {

namespace {
// A step up is a jump of the mesh height; the body follows it over a few frames.
constexpr float kClimbRate = 8.0f;
}  // namespace

void NavMeshAgent::Join() {
    if (OnMesh() || _noGround || !Area || !Area->Ready()) return;
    Engine::NavMesh& mesh = *Area->Mesh();
    _agent = mesh.AddAgent(Area->ToNav(GetTransform().Position()), Params);
    if (_agent != Engine::NoNavAgent) {
        _visualY = GetTransform().Position().y;
        return;
    }
    // Only a finished mesh may say there is no ground; a partial one may still get some.
    if (!mesh.Settled()) return;
    _noGround = true;
    const glm::vec3 p = GetTransform().Position();
    Engine::Log::warn("No walkable ground for {} at ({:.1f}, {:.1f}, {:.1f}): it stays where it is", GetGameObject().Name(),
                      p.x, p.y, p.z);
}

void NavMeshAgent::Update() { Join(); }

void NavMeshAgent::LateUpdate() {
    if (!OnMesh()) return;
    glm::vec3 target = Area->ToScene(Area->Mesh()->AgentPosition(_agent));
    // The mesh's surface is only near the blocks' tops; stand on the block itself.
    target.y = Area->GroundHeight(target);
    const float dt = GetTime().DeltaTime;
    _visualY += (target.y - _visualY) * std::min(1.0f, kClimbRate * dt);
    if (std::abs(target.y - _visualY) > 1.5f) _visualY = target.y;
    GetTransform().SetPosition({target.x, _visualY, target.z});
    if (UpdateRotation) {
        const glm::vec3 v = Velocity();
        if (v.x * v.x + v.z * v.z > 1e-4f) GetTransform().SetRotation(glm::angleAxis(std::atan2(v.x, v.z), glm::vec3(0, 1, 0)));
    }
}

void NavMeshAgent::OnDisable() {
    if (OnMesh() && Area && Area->Mesh()) Area->Mesh()->RemoveAgent(_agent);
    _agent = Engine::NoNavAgent;
}

bool NavMeshAgent::SetDestination(glm::vec3 scenePosition) {
    Join();
    if (!OnMesh()) return false;
    return Area->Mesh()->SetDestination(_agent, Area->ToNav(scenePosition));
}

void NavMeshAgent::Move(glm::vec3 velocity) {
    Join();
    if (OnMesh()) Area->Mesh()->MoveAtVelocity(_agent, velocity);
}

void NavMeshAgent::Stop() {
    if (OnMesh()) Area->Mesh()->Stop(_agent);
}

glm::vec3 NavMeshAgent::DesiredVelocity() const {
    return OnMesh() ? Area->Mesh()->DesiredVelocity(_agent) : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::Velocity() const { return OnMesh() ? Area->Mesh()->Velocity(_agent) : glm::vec3(0.0f); }

}  // namespace Brickvale
