#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/WorldStyle.h"

namespace Engine {

class Renderer;

// Scene objects that draw a marker where they are, every frame they are
// active: hiding one is SetActive(false).

// A box at the object's position, rotation and scale (the construction's
// highlight cube).
class BoxMarker : public Component {
public:
    glm::vec4 Color{1.0f, 0.92f, 0.3f, 1.0f};
    float EdgeWidth = 4.0f;
    float FillAlpha = 0.18f;
    void LateUpdate() override;
};

// A frame on the object's local x-y unit square (the overlap warning,
// turned 90° about x to lie flat and scaled to the footprint).
class FrameMarker : public Component {
public:
    glm::vec4 Color{0.95f, 0.15f, 0.10f, 0.85f};
    float BorderFraction = 0.08f;
    float FillAlpha = 0.25f;
    void LateUpdate() override;
};

// A crosshair at the screen point of the object (one unit in front of the
// camera), scaled by the object's scale.
class CrosshairMarker : public Component {
public:
    glm::vec4 Color{1.0f};
    bool InvertColors = false;
    void LateUpdate() override;
};

// A particle effect that fires each time its object is switched on.
class ParticleEffect : public Component {
public:
    enum class Kind { Impact, Fireworks };
    Kind Effect = Kind::Impact;
    glm::vec4 Color{0.7f, 0.6f, 0.5f, 1.0f};
    void OnEnable() override;
    void Play();
};

Renderer* FindRenderer(const Component& component);

}  // namespace Engine
