#pragma once
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace Engine {

// Six planes facing inwards; a box is culled only when it lies wholly behind one.
struct Frustum {
    std::array<glm::vec4, 6> Planes{};
    static Frustum FromViewProjection(const glm::mat4& viewProjection);
    bool IntersectsBox(glm::vec3 min, glm::vec3 max) const;
};

// A perspective view in the left-handed world: +x right, +y up, +z forward.
// Viewport points run 0..1 from the bottom left; screen points are window
// pixels from the top left, like pointer positions. The z of both is the
// depth along the view direction (negative behind the camera).
struct CameraView {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfView = 60.0f;  // vertical, degrees
    float NearClip = 0.1f;
    float FarClip = 1000.0f;
    int PixelWidth = 1280;
    int PixelHeight = 720;

    float Aspect() const;
    glm::vec3 Forward() const { return Rotation * glm::vec3(0, 0, 1); }
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;  // clip depth -1..1
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    Frustum ViewFrustum() const { return Frustum::FromViewProjection(ViewProjection()); }

    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;  // z is the depth along the view
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;  // from the near plane
    Ray ScreenPointToRay(glm::vec2 screen) const;
    bool IsBehind(glm::vec3 world) const { return WorldToViewportPoint(world).z <= 0.0f; }
    // In front of the camera and inside the 0..1 square.
    static bool IsInsideViewport(glm::vec3 viewport);
};

// The camera of a scene: the renderer draws the world through the first
// active one it finds, placed where its object is.
class Camera : public Component {
public:
    float FieldOfView = 60.0f;
    float NearClip = 0.1f;
    float FarClip = 1000.0f;

    // The view of this frame for a screen of the runtime's size.
    CameraView View() const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const { return View().WorldToScreenPoint(world); }
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const { return View().WorldToViewportPoint(world); }
    Ray ScreenPointToRay(glm::vec2 screen) const { return View().ScreenPointToRay(screen); }
    Ray ViewportPointToRay(glm::vec2 viewport) const { return View().ViewportPointToRay(viewport); }
    // Points the object at the horizon from above, as a fixed overview camera.
    static void PlaceOverview(Camera& camera, glm::vec3 position, float pitchDownDegrees);

    // The camera tagged "MainCamera" or named "Main Camera", else the first active one.
    static Camera* Main(const class Scene& scene);
};

// A scene object "Main Camera" above the origin looking at the horizon, for
// views of the landscape before a player exists.
Camera& CreateOverviewCamera(class Scene& scene, glm::vec3 position = {0.0f, 62.0f, 0.0f},
                             float pitchDownDegrees = 12.0f);

}  // namespace Engine
