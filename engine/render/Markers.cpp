/*
 * Components that turn their object's transform into drawing requests. The three markers submit
 * anew in each LateUpdate, because the renderer keeps such requests for one frame only, while
 * ParticleEffect emits once per enabling or Play call and leaves the particles to the renderer.
 * All of them look the renderer up at the time of use and do nothing when there is none.
 */
#include "engine/render/Markers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace Engine {

Renderer* FindRenderer(const Component& component) { return component.GetRuntime().Services().Get<Renderer>(); }

void BoxMarker::LateUpdate() {
    Renderer* renderer = FindRenderer(*this);
    if (!renderer) return;
    BoxHighlight box;
    box.Center = GetTransform().Position();
    box.Rotation = GetTransform().Rotation();
    box.Size = GetTransform().LossyScale();
    box.Color = Color;
    box.EdgeWidth = EdgeWidth;
    box.FillAlpha = FillAlpha;
    renderer->DrawBoxHighlight(box);
}

void FrameMarker::LateUpdate() {
    Renderer* renderer = FindRenderer(*this);
    if (!renderer) return;
    FlatFrame frame;
    frame.Transform = GetTransform().LocalToWorld();
    frame.Color = Color;
    frame.BorderFraction = BorderFraction;
    frame.FillAlpha = FillAlpha;
    renderer->DrawFlatFrame(frame);
}

void CrosshairMarker::LateUpdate() {
    Renderer* renderer = FindRenderer(*this);
    if (!renderer) return;
    const CameraView view = renderer->CurrentView();
    const glm::vec3 screen = view.WorldToScreenPoint(GetTransform().Position());
    // A point with no positive depth has no place on screen, so the crosshair is left out for this
    // frame.
    if (screen.z <= 0.0f) return;
    CrosshairStyle style;
    style.ScreenPosition = {screen.x, screen.y};
    // Only the x scale counts, so a non-uniform scale doesn't stretch the crosshair.
    style.Scale = GetTransform().LossyScale().x;
    style.Color = Color;
    style.InvertColors = InvertColors;
    renderer->DrawCrosshair(style);
}

void ParticleEffect::OnEnable() { Play(); }

void ParticleEffect::Play() {
    Renderer* renderer = FindRenderer(*this);
    if (!renderer) return;
    const glm::vec3 at = GetTransform().Position();
    if (Effect == Kind::Impact) {
        renderer->Particles().EmitImpact(at, Color);
    } else {
        renderer->Particles().EmitFireworks(at);
    }
}

}  // namespace Engine
