#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// A scroll view: its Content (a child of Viewport) follows the finger, keeps
// gliding after a flick, and springs back when pulled past an end.
// Normalized positions run from 0 (left, bottom) to 1 (right, top).
class ScrollRect : public Component, public PointerReceiver {
public:
    RectTransform* Content = nullptr;
    RectTransform* Viewport = nullptr;  // its own rectangle if unset
    bool Horizontal = false;
    bool Vertical = true;
    bool Elastic = true;
    float Elasticity = 0.1f;       // seconds to spring back
    bool Inertia = true;
    float DecelerationRate = 0.135f;  // velocity kept after one second
    float ScrollSensitivity = 40.0f;
    Event<glm::vec2> OnValueChanged;

    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    glm::vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = glm::vec2(0.0f); }
    [[nodiscard]] bool Dragging() const { return _dragging; }

    unsigned AcceptedPointerEvents() const override { return kBeginDrag | kDrag | kEndDrag | kScroll; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform& View() const;
    Rect2D ViewBounds() const;
    Rect2D ContentBounds() const;
    glm::vec2 Offset(glm::vec2 delta) const;  // how far out of bounds the content would be
    glm::vec2 PointerLocal(glm::vec2 windowPoint) const;
    void SetContentPosition(glm::vec2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);

    bool _dragging = false;
    glm::vec2 _pointerStart{0.0f};
    glm::vec2 _contentStart{0.0f};
    glm::vec2 _velocity{0.0f};
    glm::vec2 _previousPosition{0.0f};
};

}  // namespace Engine
