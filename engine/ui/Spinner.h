#pragma once
#include "engine/core/Component.h"

namespace Engine {

// Turns its object about z at a steady rate in real time (a busy indicator).
class Spinner : public Component {
public:
    float DegreesPerSecond = -240.0f;
    void Update() override;
};

}  // namespace Engine
