#pragma once
#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

namespace Brickvale {

// A bar that floats in the world over a creature: a dark back and a fill
// whose length shows Value of MaxValue. It turns to face the main camera.
class WorldBar : public Engine::Component {
public:
    float MaxValue = 1.0f;
    Engine::GameObject* Fill = nullptr;  // scaled along x from its left end
    float Width = 0.8f;

    [[nodiscard]] float Value() const { return _value; }
    void SetValue(float value);
    void LateUpdate() override;

private:
    float _value = 1.0f;
};

}  // namespace Brickvale
