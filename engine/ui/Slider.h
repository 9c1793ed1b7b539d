#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RectTransform;

// A value between MinValue and MaxValue (0..1 by default), shown by a fill
// rectangle whose right anchor follows the value and an optional handle.
// Dragging or tapping the track sets the value when it is interactable.
class Slider : public Selectable {
public:
    // A track under a dragging finger keeps its size, so values stay where the finger is.
    Slider() { PressedScale = 1.0f; }
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    bool WholeNumbers = false;
    RectTransform* FillRect = nullptr;
    RectTransform* HandleRect = nullptr;
    Event<float> OnValueChanged;

    [[nodiscard]] float Value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    [[nodiscard]] float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(MinValue + (MaxValue - MinValue) * t); }

    unsigned AcceptedPointerEvents() const override {
        return Selectable::AcceptedPointerEvents() | kBeginDrag | kDrag | kEndDrag;
    }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override;

private:
    void Set(float value, bool notify);
    void SetFromPointer(glm::vec2 windowPoint);
    void UpdateVisuals();
    float _value = 0.0f;
};

}  // namespace Engine
