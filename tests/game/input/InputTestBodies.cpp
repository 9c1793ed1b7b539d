/*
 * Gives an object a default box collider without exposing the physics header to callers.
 */
#include "tests/game/input/InputTestBodies.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace Brickvale::Testing {

void AddBoxCollider(Engine::GameObject& object) {
    object.AddComponent<Engine::BoxCollider>();
}

}  // namespace Brickvale::Testing
