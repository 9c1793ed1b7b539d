#include "game/tutorial/TutorialHandHint.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Brickvale {
namespace {
float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

void TutorialHandHint::OnEnable() { _phase = 0.0f; }

void TutorialHandHint::Update() {
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect || Period <= 0.0f) return;
    _phase = std::fmod(_phase + GetTime().UnscaledDeltaTime / Period, 1.0f);
    if (Kind == Motion::Slide) {
        // Travel over the first 70 %, then rest at the end before starting again.
        rect->AnchoredPosition = glm::mix(From, To, SmoothStep(std::min(_phase / 0.7f, 1.0f)));
        return;
    }
    // A tap: press down (shrink) and lift again.
    const float press = std::sin(_phase * 3.14159265f);
    GetTransform().SetLocalScale(glm::vec3(1.0f - 0.18f * press * press));
    if (FollowWorld) {
        Follow(*rect);
    } else {
        rect->AnchoredPosition = From;
    }
}

void TutorialHandHint::Follow(Engine::RectTransform& rect) {
    Engine::Camera* camera = Engine::Camera::Main(GetScene());
    if (!camera || !Canvas) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(FollowWorld->GetTransform().Position());
    if (screen.z <= 0.0f) return;  // behind the camera
    // The camera counts from the top left, the canvas from the bottom left.
    const float height = static_cast<float>(GetRuntime().Screen().Height);
    rect.SetCanvasPosition(Canvas->ScreenToCanvas({screen.x, height - screen.y}) + FollowOffset);
}

}  // namespace Brickvale
