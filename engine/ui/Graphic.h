#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class UIPainter;

// Something the canvas draws inside its RectTransform. Graphics are drawn in
// hierarchy order (children over parents) and hit-tested in reverse.
class Graphic : public Component {
public:
    glm::vec4 Color{1.0f};
    bool RaycastTarget = true;
    // Multiplied into Color by a Selectable's pressed and disabled looks.
    glm::vec4 Tint{1.0f};

    glm::vec4 DrawColor() const { return Color * Tint; }
    RectTransform* Rect() const { return GetComponent<RectTransform>(); }

    virtual void Paint(UIPainter& painter, const RectTransform& rect) = 0;
    // Whether a canvas point hits this graphic (the whole rectangle by default).
    virtual bool HitTest(const RectTransform& rect, glm::vec2 canvasPoint) const {
        return rect.ContainsCanvasPoint(canvasPoint);
    }
};

}  // namespace Engine
