/*
 * Converts between world, viewport and screen space for a perspective camera, and tests boxes
 * against its view frustum. Camera::View copies the object's transform, the lens settings and the
 * current screen size into a CameraView, and the conversions then work on that snapshot alone.
 * Screen conversions go through viewport space, where y points up, so each flips y on the way.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
    // Gribb-Hartmann: rows of the matrix combined give the clip planes.
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    // glm indexes a matrix as m[column][row], so a row has to be gathered across the four columns.
    const glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    Frustum f;
    f.Planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Dividing by the normal's length makes dot(normal, point) + w a true distance without
    // changing its sign.
    for (auto& p : f.Planes) p /= glm::length(glm::vec3(p));
    return f;
}

bool Frustum::IntersectsBox(glm::vec3 min, glm::vec3 max) const {
    for (const auto& p : Planes) {
        // Takes the corner farthest along the plane's inward normal; if even that one is behind,
        // the whole box is. A box outside near a frustum edge can still pass, so true means "may
        // be visible".
        const glm::vec3 corner{p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z};
        if (glm::dot(glm::vec3(p), corner) + p.w < 0.0f) return false;
    }
    return true;
}

float CameraView::Aspect() const {
    // A zero height, as a minimised window may report, falls back to a square view instead of
    // dividing by zero.
    return PixelHeight > 0 ? static_cast<float>(PixelWidth) / static_cast<float>(PixelHeight) : 1.0f;
}

glm::mat4 CameraView::ViewMatrix() const {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), Position) * glm::mat4_cast(Rotation);
    return glm::inverse(world);
}

glm::mat4 CameraView::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), Aspect(), NearClip, FarClip);
}

glm::vec3 CameraView::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec3 eye = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    // A point in the camera's own plane cannot be projected; it gets the centre with depth 0,
    // which IsInsideViewport rejects.
    if (eye.z == 0.0f) return {0.5f, 0.5f, 0.0f};
    const float tanHalf = std::tan(glm::radians(FieldOfView) * 0.5f);
    // Dividing by |z| keeps points behind the camera on the side they are on
    // rather than mirrored through the centre.
    const float nx = eye.x / (std::abs(eye.z) * tanHalf * Aspect());
    // With a 90 degree field of view tanHalf is 1, so an eye point at y 5 and z 10 gives ny 0.5
    // and viewport y 0.75.
    const float ny = eye.y / (std::abs(eye.z) * tanHalf);
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, eye.z};
}

glm::vec3 CameraView::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth), (1.0f - v.y) * static_cast<float>(PixelHeight), v.z};
}

glm::vec3 CameraView::ViewportToWorldPoint(glm::vec3 viewport) const {
    const float tanHalf = std::tan(glm::radians(FieldOfView) * 0.5f);
    // Undoes WorldToViewportPoint for a positive depth: 0..1 becomes -1..1, then is scaled by the
    // half extent of the view at that depth.
    const glm::vec3 eye{(viewport.x * 2.0f - 1.0f) * tanHalf * Aspect() * viewport.z,
                        (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z, viewport.z};
    return Position + Rotation * eye;
}

glm::vec3 CameraView::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(PixelWidth),
                                 1.0f - screen.y / static_cast<float>(PixelHeight), screen.z});
}

Ray CameraView::ViewportPointToRay(glm::vec2 viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, NearClip});
    // The direction comes from the step between the eye and the near plane, so NearClip must be
    // above 0 or there is nothing to normalise.
    return {nearPoint, glm::normalize(nearPoint - Position)};
}

Ray CameraView::ScreenPointToRay(glm::vec2 screen) const {
    return ViewportPointToRay(
        {screen.x / static_cast<float>(PixelWidth), 1.0f - screen.y / static_cast<float>(PixelHeight)});
}

bool CameraView::IsInsideViewport(glm::vec3 v) {
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

CameraView Camera::View() const {
    CameraView view;
    view.Position = GetTransform().Position();
    view.Rotation = GetTransform().Rotation();
    view.FieldOfView = FieldOfView;
    view.NearClip = NearClip;
    view.FarClip = FarClip;
    const ScreenInfo& screen = GetRuntime().Screen();
    view.PixelWidth = screen.Width;
    view.PixelHeight = screen.Height;
    return view;
}

void Camera::PlaceOverview(Camera& camera, glm::vec3 position, float pitchDownDegrees) {
    camera.GetTransform().SetPosition(position);
    camera.GetTransform().SetEulerAngles({pitchDownDegrees, 0.0f, 0.0f});
}

Camera& CreateOverviewCamera(Scene& scene, glm::vec3 position, float pitchDownDegrees) {
    GameObject& object = scene.CreateObject("Main Camera");
    Camera& camera = object.AddComponent<Camera>();
    camera.FarClip = 1000.0f;
    Camera::PlaceOverview(camera, position, pitchDownDegrees);
    return camera;
}

Camera* Camera::Main(const Scene& scene) {
    // The object tagged or named as the main camera wins; else the first active one.
    Camera* first = nullptr;
    for (Camera* camera : scene.FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        const GameObject& object = camera->GetGameObject();
        // Returns at the first match, so a tagged camera and a named one rank equally and search
        // order decides between them.
        if (object.Tag == "MainCamera" || object.Name() == "Main Camera") return camera;
        if (!first) first = camera;
    }
    return first;
}

}  // namespace Engine
