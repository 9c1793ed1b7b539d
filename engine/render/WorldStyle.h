#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

// Linear fog from the camera: nothing at distance f (the fall-off point),
// full at the fog distance d. Parameters hold (f², d² − f², 0, 0) so the
// shader works with squared distances.
struct FogSettings {
    bool Enabled = true;
    float Distance = 250.0f;
    glm::vec4 Parameters{0.0f};
    glm::vec3 Color{0.70f, 0.82f, 0.95f};

    static glm::vec4 ParametersFor(float distance, float fallOff) {
        const float f = fallOff * distance;
        return {f * f, distance * distance - f * f, 0.0f, 0.0f};
    }
    static FogSettings FromFallOff(float distance, float fallOff) {
        FogSettings fog;
        fog.Distance = distance;
        fog.Parameters = ParametersFor(distance, fallOff);
        return fog;
    }
    // 0 near, 1 fully fogged, for a squared distance from the camera.
    float Amount(float squaredDistance) const {
        if (!Enabled || Parameters.y <= 0.0f) return 0.0f;
        return glm::clamp((squaredDistance - Parameters.x) / Parameters.y, 0.0f, 1.0f);
    }
};

// A flat layer of clouds at a fixed height that drifts with the wind and
// melts into the haze with distance. Its shapes come from a tiling density
// map drawn by code (CloudMap.h).
struct CloudLayer {
    bool Enabled = false;
    float Height = 150.0f;    // world y of the layer
    float Cover = 0.45f;      // 0 a clear sky, 1 overcast
    float Opacity = 0.85f;
    float TileSize = 1536.0f;  // world units the density map spans before it repeats
    glm::vec2 Wind{2.0f, 0.8f};  // world units per second along x and z
    // Horizontal distances from the camera: the haze starts to take the
    // clouds at FadeStart and has them wholly at FadeEnd.
    float FadeStart = 350.0f;
    float FadeEnd = 1100.0f;
    glm::vec3 LitColor{1.0f, 1.0f, 1.0f};
    glm::vec3 ShadeColor{0.76f, 0.80f, 0.88f};  // the thick middle seen from below

    // Where the camera stands on the density map (0..1 on both axes) at a
    // time: the wind carries the map along. Kept in double until wrapped, so
    // far travel and long play do not lose the drift's precision.
    glm::vec2 MapOrigin(glm::dvec2 cameraWorldXZ, double seconds) const {
        const double tile = TileSize > 1.0f ? TileSize : 1.0;
        const glm::dvec2 p = (cameraWorldXZ - glm::dvec2(Wind) * seconds) / tile;
        return glm::vec2(p - glm::floor(p));
    }
};

struct SkySettings {
    glm::vec3 ZenithColor{0.26f, 0.52f, 0.92f};
    glm::vec3 HorizonColor{0.70f, 0.82f, 0.95f};
    glm::vec3 GroundColor{0.45f, 0.55f, 0.65f};
    glm::vec3 SunDirection{0.35f, 0.75f, 0.55f};  // towards the sun
    glm::vec3 SunColor{1.0f, 0.96f, 0.84f};
    float SunSize = 0.03f;  // angular radius, radians
    CloudLayer Clouds;
};

struct WaterSettings {
    glm::vec4 Color{0.18f, 0.45f, 0.75f, 0.62f};
    float WaveAmplitude = 0.06f;
};

// The view from under a liquid: the screen below the water surface takes
// the liquid's dive colour, and light plays on everything below the
// caustics level.
struct UnderwaterOverlay {
    bool Enabled = false;
    glm::vec4 DiveColor{0.10f, 0.30f, 0.55f, 0.55f};
    float WaterLevel = 0.0f;
    float CausticsLevel = 99999.0f;
    float WaveAmplitude = 0.06f;
    glm::vec4 FogColor{0.08f, 0.25f, 0.40f, 1.0f};
    glm::vec4 WaterColor{0.18f, 0.45f, 0.75f, 0.62f};
};

// A box drawn with bright edges of a width in pixels and a faint fill: the
// voxel highlight and the construction's highlight cube.
struct BoxHighlight {
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 Color{1.0f};
    float EdgeWidth = 3.0f;
    float FillAlpha = 0.12f;

    // Whether the point lies inside the box grown by the margin on every side.
    bool Surrounds(glm::vec3 point, float margin) const {
        const glm::vec3 local = glm::abs(glm::inverse(Rotation) * (point - Center));
        const glm::vec3 half = Size * 0.5f + glm::vec3(margin);
        return local.x <= half.x && local.y <= half.y && local.z <= half.z;
    }
};

// A flat frame lying on the ground (the placement overlap warning). The
// transform maps the unit square (-0.5..0.5 on x and y) into the world.
struct FlatFrame {
    glm::mat4 Transform{1.0f};
    glm::vec4 Color{0.95f, 0.15f, 0.10f, 0.85f};
    float BorderFraction = 0.08f;  // of the shorter side
    float FillAlpha = 0.25f;
};

struct CrosshairStyle {
    glm::vec2 ScreenPosition{0.0f};  // window pixels from the top left
    float Scale = 1.0f;
    glm::vec4 Color{1.0f};
    bool InvertColors = false;  // draws the inverse of what is behind
};

}  // namespace Engine
