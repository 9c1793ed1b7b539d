/*
 * Holds state without behaviour: a lock-on transform, null until set, and two turning flags.
 */
#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Transform;
}

namespace Brickvale {

class CharacterManager : public Engine::Component {
public:
    Engine::Transform* LockOnTransform = nullptr;
    bool IsRotatingWithRootMotion = false;
    bool CanRotate = true;
};

}  // namespace Brickvale
