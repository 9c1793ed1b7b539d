/*
 * Keeps a value within its limits, shows it through the anchors of the fill and handle, and sets
 * it from the pointer. Both public setters and the pointer path end in Set, which clamps, redraws
 * and then notifies. Changing MinValue or MaxValue alone doesn't redraw until the next Set.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Avoids dividing by zero. Reversed limits do work: from 10 to 0, a value of 4 gives 0.6.
    if (MaxValue == MinValue) return 0.0f;
    return std::clamp((_value - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void Slider::Set(float value, bool notify) {
    // std::clamp needs ordered bounds, and NaN or infinity falls back to the lower one.
    const float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
    float v = std::isfinite(value) ? std::clamp(value, lo, hi) : lo;
    if (WholeNumbers) v = std::round(v);
    const bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) OnValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (FillRect) {
        FillRect->AnchorMin = {0.0f, 0.0f};
        FillRect->AnchorMax = {t, 1.0f};
    }
    if (HandleRect) {
        HandleRect->AnchorMin = {t, 0.0f};
        HandleRect->AnchorMax = {t, 1.0f};
    }
}

void Slider::SetFromPointer(glm::vec2 windowPoint) {
    auto* rect = GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!rect || !canvas) return;
    const glm::vec2 local = rect->CanvasToLocalPoint(canvas->WindowToCanvas(windowPoint));
    const Rect2D r = rect->LocalRect();
    if (r.Size.x <= 0.0f) return;
    // On a track 200 wide with a centred pivot, local x 50 gives (50 + 100) / 200 = 0.75; beyond
    // the ends the value stays at the limit.
    SetNormalizedValue(std::clamp((local.x - r.Min.x) / r.Size.x, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.Position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.Position);
}

}  // namespace Engine
