/*
 * Converts between window pixels, with y down from the top, and canvas units, with y up from the
 * bottom.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace Engine {

glm::vec2 Canvas::WindowSize() const {
    const ScreenInfo& screen = GetRuntime().Screen();
    return {static_cast<float>(std::max(1, screen.Width)), static_cast<float>(std::max(1, screen.Height))};
}

float Canvas::ScaleFactor() const {
    const glm::vec2 window = WindowSize();
    const float logWidth = std::log2(window.x / std::max(1.0f, ReferenceResolution.x));
    const float logHeight = std::log2(window.y / std::max(1.0f, ReferenceResolution.y));
    const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes opposite ratios cancel: twice the reference width and half its
    // height at match 0.5 give scale 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::WindowToCanvas(glm::vec2 windowPoint) const {
    const float scale = ScaleFactor();
    // The flip happens in pixels, before the division by the scale; CanvasToWindow undoes the
    // steps in reverse.
    return {windowPoint.x / scale, (WindowSize().y - windowPoint.y) / scale};
}

glm::vec2 Canvas::CanvasToWindow(glm::vec2 canvasPoint) const {
    const float scale = ScaleFactor();
    return {canvasPoint.x * scale, WindowSize().y - canvasPoint.y * scale};
}

}  // namespace Engine
