#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

void Selectable::Awake() {
    if (!TargetGraphic) TargetGraphic = GetComponent<Graphic>();
    ApplyLook(true);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    _inside = true;
}

void Selectable::OnPointerUp(const PointerEventData&) { _pressed = false; }
void Selectable::OnPointerExit(const PointerEventData&) { _inside = false; }
void Selectable::OnPointerEnter(const PointerEventData&) { _inside = true; }

void Selectable::OnDisable() {
    _pressed = false;
    ApplyLook(true);
}

void Selectable::Update() { ApplyLook(false); }

void Selectable::ApplyLook(bool instant) {
    const bool enabled = Interactable;
    const glm::vec4 tint = !enabled ? DisabledColor : IsPressed() ? PressedColor : NormalColor;
    const float scale = enabled && IsPressed() ? PressedScale : 1.0f;
    const float dt = GetTime().UnscaledDeltaTime;
    const float t = instant || FadeSeconds <= 0.0f ? 1.0f : std::clamp(dt / FadeSeconds, 0.0f, 1.0f);
    _currentTint = glm::mix(_currentTint, tint, t);
    _currentScale = _currentScale + (scale - _currentScale) * t;
    if (TargetGraphic) TargetGraphic->Tint = _currentTint;
    if (auto* rect = GetComponent<RectTransform>()) rect->VisualScale = _currentScale;
}

std::string Selectable::Label() const {
    if (GameObject* label = GetGameObject().FindChild("Label")) {
        if (auto* text = label->GetComponent<Text>()) return text->GetText();
    }
    if (auto* text = GetGameObject().GetComponentInChildren<Text>()) return text->GetText();
    return {};
}

const std::string& Selectable::NameForReport() const {
    return ReportName.empty() ? GetGameObject().Name() : ReportName;
}

}  // namespace Engine
