/*
 * Moves Content by writing its AnchoredPosition, from drags, the wheel, normalized positions and
 * the motion in LateUpdate. Limits are checked in the view's local space: Offset compares
 * ContentBounds with ViewBounds and returns the correction that brings the content back. A drag
 * records the pointer and content at its start, LateUpdate measures the speed while it lasts, and
 * after the release the same function glides or springs with that speed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {
// Turns an overshoot into a smaller visible one that stays below the view size: 100 past the end
// in a view of 500 shows as about 50. The sign is kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// Critically damped spring toward a target, as UI scroll views settle.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when Elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A cheap approximation of exp(-x) that stays stable for long frames.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // Reaching or passing the target ends the motion there, so the spring doesn't swing to the
    // other side.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}
}  // namespace

// Without a Viewport this object must have a RectTransform, since the result is dereferenced.
RectTransform& ScrollRect::View() const { return Viewport ? *Viewport : *GetComponent<RectTransform>(); }

Rect2D ScrollRect::ViewBounds() const { return View().LocalRect(); }

Rect2D ScrollRect::ContentBounds() const {
    if (!Content) return {};
    Rect2D bounds = Content->BoundsIn(View());
    // Content smaller than the view behaves as if it filled it, around its pivot.
    const Rect2D view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = view.Size[axis] - bounds.Size[axis];
        if (excess > 0.0f) {
            // The pivot decides which side grows: with view 500, content 200 and pivot 1, Min
            // drops by 300 and the upper edge stays where it was.
            bounds.Min[axis] -= excess * Content->Pivot[axis];
            bounds.Size[axis] = view.Size[axis];
        }
    }
    return bounds;
}

// Returns what to add to the moved position, not the overshoot itself: if the content's Min would
// lie 20 inside the view's Min, the result is -20. ContentBounds is at least as large as the view,
// so the two ends don't compete. Disabled axes report 0, and the tolerance keeps rounding noise
// from waking the spring.
glm::vec2 ScrollRect::Offset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    const Rect2D view = ViewBounds();
    Rect2D content = ContentBounds();
    content.Min += delta;
    for (int axis = 0; axis < 2; ++axis) {
        const bool enabled = axis == 0 ? Horizontal : Vertical;
        if (!enabled) continue;
        const float minOut = view.Min[axis] - content.Min[axis];
        const float maxOut = view.Max()[axis] - content.Max()[axis];
        if (minOut < -0.001f) offset[axis] = minOut;
        else if (maxOut > 0.001f) offset[axis] = maxOut;
    }
    return offset;
}

// Measures in the view's space because it stays still while the content scrolls.
glm::vec2 ScrollRect::PointerLocal(glm::vec2 windowPoint) const {
    Canvas* canvas = View().RootCanvas();
    if (!canvas) return windowPoint;
    return View().CanvasToLocalPoint(canvas->WindowToCanvas(windowPoint));
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    if (!Content) return;
    // A locked axis keeps its present value, so callers may pass a full 2D position.
    if (!Horizontal) position.x = Content->AnchoredPosition.x;
    if (!Vertical) position.y = Content->AnchoredPosition.y;
    if (position != Content->AnchoredPosition) {
        Content->AnchoredPosition = position;
        OnValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
    }
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!Content) return;
    _dragging = true;
    _velocity = glm::vec2(0.0f);
    // Starts from the press point, so the distance covered before the drag was recognised is
    // applied by the OnDrag call below.
    _pointerStart = PointerLocal(e.PressPosition);
    _contentStart = Content->AnchoredPosition;
    OnDrag(e);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!_dragging || !Content) return;
    const glm::vec2 delta = PointerLocal(e.Position) - _pointerStart;
    // Computed from the start of the drag, not added up from event deltas, so the clamping of one
    // event doesn't distort the next.
    glm::vec2 position = _contentStart + delta;
    const glm::vec2 offset = Offset(position - Content->AnchoredPosition);
    // Clamps to the limit first; the elastic case then lets part of the overshoot back out.
    position += offset;
    if (Elastic) {
        const Rect2D view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], view.Size[axis]);
        }
    }
    SetContentPosition(position);
}

// _velocity is kept, and LateUpdate carries on from it.
void ScrollRect::OnEndDrag(const PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(const PointerEventData& e) {
    if (!Content) return;
    // The wheel turned away from the player (positive) brings earlier rows into view.
    glm::vec2 move(0.0f, -e.ScrollDelta.y);
    if (!Vertical && Horizontal) move = glm::vec2(e.ScrollDelta.y, 0.0f);
    // A wheel step of 1 at sensitivity 40 moves the content by 40 units. The wheel stops hard at
    // the ends, with no elastic overshoot.
    glm::vec2 position = Content->AnchoredPosition + move * ScrollSensitivity;
    position += Offset(position - Content->AnchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    if (!Content) return;
    const float dt = GetTime().UnscaledDeltaTime;
    // Also protects the division by dt further down.
    if (dt <= 0.0f) return;
    const glm::vec2 offset = Offset(glm::vec2(0.0f));
    if (!_dragging && (offset != glm::vec2(0.0f) || _velocity != glm::vec2(0.0f))) {
        glm::vec2 position = Content->AnchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (Elastic && offset[axis] != 0.0f) {
                float speed = _velocity[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, Elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                _velocity[axis] = speed;
            } else if (Inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second. Speeds below 1 are cut to zero so
                // that the glide ends.
                _velocity[axis] *= std::pow(DecelerationRate, dt);
                if (std::abs(_velocity[axis]) < 1.0f) _velocity[axis] = 0.0f;
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0.0f;
            }
        }
        if (!Elastic) position += Offset(position - Content->AnchoredPosition);
        SetContentPosition(position);
    }
    if (_dragging && Inertia) {
        const glm::vec2 newVelocity = (Content->AnchoredPosition - _previousPosition) / dt;
        // Blends over several frames so one uneven frame doesn't decide the flick; at 60 frames
        // per second each new sample weighs about a sixth.
        _velocity = glm::mix(_velocity, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    // Recorded while idle too, so the first sample of a drag spans a single frame.
    _previousPosition = Content->AnchoredPosition;
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (!Content) return 0.0f;
    const Rect2D view = ViewBounds();
    const Rect2D content = ContentBounds();
    const float hidden = content.Size[axis] - view.Size[axis];
    if (hidden <= 0.0f) return view.Min[axis] > content.Min[axis] ? 1.0f : 0.0f;
    // With content 800 in a view of 500, 300 is hidden; content starting 150 below the view's Min
    // gives 0.5.
    return (view.Min[axis] - content.Min[axis]) / hidden;
}

// The value isn't clamped, and the position is written directly, so this also works on an axis
// that is locked for dragging.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (!Content || !std::isfinite(value)) return;
    const Rect2D view = ViewBounds();
    const Rect2D content = ContentBounds();
    const float hidden = content.Size[axis] - view.Size[axis];
    const float wantedMin = view.Min[axis] - value * hidden;
    const float delta = wantedMin - content.Min[axis];
    if (std::abs(delta) < 0.001f) return;
    glm::vec2 position = Content->AnchoredPosition;
    position[axis] += delta;
    Content->AnchoredPosition = position;
    _velocity[axis] = 0.0f;
    // Keeps the jump from being measured as drag speed in LateUpdate.
    _previousPosition = position;
    OnValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

}  // namespace Engine
