/*
 * Tracks whether a widget is held down and fades its tint and scale toward the look for that
 * state. Pointer events only set the _pressed and _inside flags; ApplyLook reads them on each
 * Update and writes the result to the graphic and the RectTransform. It overwrites Tint each time,
 * so a lasting colour belongs in NormalColor.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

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
// Leaving keeps _pressed, so sliding back in before the release shows the pressed look again.
void Selectable::OnPointerExit(const PointerEventData&) { _inside = false; }
void Selectable::OnPointerEnter(const PointerEventData&) { _inside = true; }

void Selectable::OnDisable() {
    _pressed = false;
    // Snaps to the released look, so no half-finished fade remains.
    ApplyLook(true);
}

void Selectable::Update() { ApplyLook(false); }

void Selectable::ApplyLook(bool instant) {
    const bool enabled = Interactable;
    const glm::vec4 tint = !enabled ? DisabledColor : IsPressed() ? PressedColor : NormalColor;
    const float scale = enabled && IsPressed() ? PressedScale : 1.0f;
    const float dt = GetTime().UnscaledDeltaTime;
    // Linear fades that arrive exactly: a full change takes FadeSeconds.
    const float step = instant || FadeSeconds <= 0.0f ? 1e9f : dt / FadeSeconds;
    // Moves by at most step times range and lands exactly on the target. With dt 0.016 and
    // FadeSeconds 0.08 the step is 0.2: the scale covers its 0.06 in about five frames, while a
    // tint going from 1 to 0.78 needs two.
    auto toward = [step](float from, float to, float range) {
        const float delta = to - from;
        const float most = step * range;
        return std::abs(delta) <= most ? to : from + (delta > 0.0f ? most : -most);
    };
    for (int i = 0; i < 4; ++i) _currentTint[i] = toward(_currentTint[i], tint[i], 1.0f);
    _currentScale = toward(_currentScale, scale, 1.0f - PressedScale);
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
