/*
 * Works out where a UI rectangle lies from its anchors, pivot and offsets, and converts points
 * between its local space, its parent's and the canvas. LocalRect gives the size,
 * ParentToLocalOffset places it in the parent, and LocalToCanvas chains those steps up to the
 * root; the point, corner and bounds functions build on these. Nothing is cached, so a changed
 * field counts at the next call, and each call walks up the parents again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {
glm::mat3 Translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
glm::mat3 RotationScale(float degrees, glm::vec2 scale) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    return m;
}
}  // namespace

// Looks only at the direct parent: an object between two rectangles that has no RectTransform of
// its own cuts the chain.
RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// Climbs to the top and keeps the last canvas met, so with nested canvases the outermost one wins.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (GameObject* o = &GetGameObject(); o; o = o->Parent()) {
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    }
    return found;
}

Rect2D RectTransform::ParentLocalRect() const {
    if (RectTransform* parent = ParentRect()) return parent->LocalRect();
    return {};
}

Rect2D RectTransform::LocalRect() const {
    RectTransform* parentRect = ParentRect();
    // The root canvas takes its size from the Canvas and ignores its own anchors and SizeDelta.
    if (!parentRect) {
        if (auto* canvas = GetComponent<Canvas>()) {
            const glm::vec2 size = canvas->CanvasSize();
            return {-Pivot * size, size};
        }
    }
    const Rect2D parent = parentRect ? parentRect->LocalRect() : Rect2D{};
    // The anchors claim a share of the parent and SizeDelta adds to it: in a parent 800 wide,
    // anchors 0 to 1 with SizeDelta -20 give 780. Without a parent the size is just SizeDelta.
    const glm::vec2 size = parent.Size * (AnchorMax - AnchorMin) + SizeDelta;
    return {-Pivot * size, size};
}

// Inverts the sum in LocalRect: for a width of 300 under anchors 0 to 1 in a parent 800 wide,
// SizeDelta becomes -500.
void RectTransform::SetSize(glm::vec2 size) {
    const Rect2D parent = ParentLocalRect();
    SizeDelta = size - parent.Size * (AnchorMax - AnchorMin);
}

void RectTransform::Stretch(glm::vec4 margins) {
    AnchorMin = glm::vec2(0.0f);
    AnchorMax = glm::vec2(1.0f);
    Pivot = glm::vec2(0.5f);
    SizeDelta = glm::vec2(-(margins.x + margins.z), -(margins.y + margins.w));
    // With the pivot in the middle, uneven margins shift the centre by half their difference: left
    // 10 and right 30 give a width 40 smaller and a shift of -10.
    AnchoredPosition = glm::vec2((margins.x - margins.z) * 0.5f, (margins.y - margins.w) * 0.5f);
}

// The matrix takes local points to the parent's local space. Scale and rotation apply first, about
// the pivot at the origin, and the move comes last, so turning or scaling leaves the pivot in
// place.
glm::mat3 RectTransform::ParentToLocalOffset() const {
    const Rect2D parent = ParentLocalRect();
    const glm::vec2 anchorPoint = parent.Min + parent.Size * glm::mix(AnchorMin, AnchorMax, Pivot);
    const Transform& t = GetTransform();
    const glm::vec3 scale = t.LocalScale();
    return Translation(anchorPoint + AnchoredPosition) *
           RotationScale(t.LocalEulerAngles().z, glm::vec2(scale.x, scale.y) * VisualScale);
}

glm::mat3 RectTransform::LocalToCanvas() const {
    RectTransform* parent = ParentRect();
    if (!parent && GetComponent<Canvas>()) {
        // The root canvas: canvas space has its origin at the bottom-left corner.
        return Translation(-LocalRect().Min);
    }
    const glm::mat3 parentToCanvas = parent ? parent->LocalToCanvas() : glm::mat3(1.0f);
    return parentToCanvas * ParentToLocalOffset();
}

glm::vec2 RectTransform::LocalToCanvasPoint(glm::vec2 local) const {
    return glm::vec2(LocalToCanvas() * glm::vec3(local, 1.0f));
}

// Needs a non-zero scale on this object and its parents, or the matrix has no inverse.
glm::vec2 RectTransform::CanvasToLocalPoint(glm::vec2 canvasPoint) const {
    return glm::vec2(glm::inverse(LocalToCanvas()) * glm::vec3(canvasPoint, 1.0f));
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const {
    const Canvas* canvas = RootCanvas();
    if (!canvas) return false;
    local = CanvasToLocalPoint(canvas->ScreenToCanvas(screenPoint));
    return true;
}

void RectTransform::SetCanvasPosition(glm::vec2 canvasPoint) {
    RectTransform* parent = ParentRect();
    if (!parent) return;
    const glm::vec2 inParent = parent->CanvasToLocalPoint(canvasPoint);
    const Rect2D parentRect = parent->LocalRect();
    // Must stay the same anchor formula as in ParentToLocalOffset, or the pivot would miss the
    // requested point.
    const glm::vec2 anchorPoint = parentRect.Min + parentRect.Size * glm::mix(AnchorMin, AnchorMax, Pivot);
    AnchoredPosition = inParent - anchorPoint;
}

void RectTransform::CanvasCorners(glm::vec2 out[4]) const {
    const Rect2D r = LocalRect();
    const glm::mat3 m = LocalToCanvas();
    const glm::vec2 local[4] = {r.Min, {r.Min.x, r.Max().y}, r.Max(), {r.Max().x, r.Min.y}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(m * glm::vec3(local[i], 1.0f));
}

namespace {
// Maps the corners before taking the extremes, so Min holds the smaller coordinates even if the
// map flips an axis. A 100 by 100 square turned by 45 degrees gets a box about 141 wide.
template <typename Map> Rect2D BoundsOf(const RectTransform& rect, Map map) {
    glm::vec2 corners[4];
    rect.CanvasCorners(corners);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2& c : corners) {
        const glm::vec2 p = map(c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}
}  // namespace

Rect2D RectTransform::CanvasBounds() const {
    return BoundsOf(*this, [](glm::vec2 c) { return c; });
}

Rect2D RectTransform::WindowBounds(const Canvas& canvas) const {
    return BoundsOf(*this, [&canvas](glm::vec2 c) { return canvas.CanvasToWindow(c); });
}

Rect2D RectTransform::BoundsIn(const RectTransform& space) const {
    return BoundsOf(*this, [&space](glm::vec2 c) { return space.CanvasToLocalPoint(c); });
}

// Tests in local space, so a rotated rectangle is matched exactly and not by its larger box; the
// edges count as inside.
bool RectTransform::ContainsCanvasPoint(glm::vec2 canvasPoint) const {
    return LocalRect().Contains(CanvasToLocalPoint(canvasPoint));
}

}  // namespace Engine
