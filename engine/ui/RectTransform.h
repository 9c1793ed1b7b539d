#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Canvas;

// An axis-aligned rectangle in some 2D space: Min is the bottom-left corner.
struct Rect2D {
    glm::vec2 Min{0.0f};
    glm::vec2 Size{0.0f};
    glm::vec2 Max() const { return Min + Size; }
    glm::vec2 Center() const { return Min + Size * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= Min.x && p.y >= Min.y && p.x <= Min.x + Size.x && p.y <= Min.y + Size.y; }
};

// The rectangle of a UI object inside its parent's rectangle. Canvas space has
// its origin at the bottom left and y pointing up. Scale and rotation come from
// the object's Transform (x/y scale, rotation about z), so tweens of the
// transform animate widgets too.
class RectTransform : public Component {
public:
    glm::vec2 AnchorMin{0.5f};
    glm::vec2 AnchorMax{0.5f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 AnchoredPosition{0.0f};
    glm::vec2 SizeDelta{100.0f};
    // Extra scale for a widget's own looks (a pressed button), on top of the transform's.
    float VisualScale = 1.0f;

    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        AnchorMin = min;
        AnchorMax = max;
    }
    // Stretch over the whole parent, inset by the margins (left, bottom, right, top).
    void Stretch(glm::vec4 margins = glm::vec4(0.0f));

    // The parent's rectangle in its own local space (pivot at the origin).
    Rect2D ParentLocalRect() const;
    // This rectangle in local space: the pivot is the origin.
    Rect2D LocalRect() const;
    glm::vec2 Size() const { return LocalRect().Size; }
    // Sets SizeDelta so the resulting size is `size` under the current anchors.
    void SetSize(glm::vec2 size);

    // Local space to canvas space (includes every parent's scale and rotation).
    glm::mat3 LocalToCanvas() const;
    glm::vec2 LocalToCanvasPoint(glm::vec2 local) const;
    glm::vec2 CanvasToLocalPoint(glm::vec2 canvasPoint) const;
    // A screen point (origin bottom left, y up) in this rectangle's local space;
    // false when the object is on no canvas.
    bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const;
    // The pivot in canvas space (the "world" position of a UI object).
    glm::vec2 CanvasPosition() const { return LocalToCanvasPoint(glm::vec2(0.0f)); }
    void SetCanvasPosition(glm::vec2 canvasPoint);
    // The corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    void CanvasCorners(glm::vec2 out[4]) const;
    // The box round those corners: in canvas space, in window pixels (origin
    // top left) through the given canvas, and in another rectangle's local space.
    Rect2D CanvasBounds() const;
    Rect2D WindowBounds(const Canvas& canvas) const;
    Rect2D BoundsIn(const RectTransform& space) const;
    bool ContainsCanvasPoint(glm::vec2 canvasPoint) const;

    RectTransform* ParentRect() const;
    Canvas* RootCanvas() const;

private:
    glm::mat3 ParentToLocalOffset() const;
};

}  // namespace Engine
