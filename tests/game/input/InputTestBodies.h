#pragma once

namespace Engine {
class GameObject;
}

namespace Brickvale::Testing {

// A unit box collider on the object (apart from the camera code, whose
// header clashes with the physics one).
void AddBoxCollider(Engine::GameObject& object);

}  // namespace Brickvale::Testing
