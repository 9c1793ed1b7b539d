#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

// A screen-space canvas. Its scaler maps a reference resolution onto the
// window, blending between matching the width (0) and the height (1) the way
// phone games keep their layout on every aspect ratio.
class Canvas : public Component {
public:
    glm::vec2 ReferenceResolution{1920.0f, 1080.0f};
    float MatchWidthOrHeight = 0.5f;
    int SortOrder = 0;  // higher draws on top and gets pointers first

    glm::vec2 WindowSize() const;
    float ScaleFactor() const;
    glm::vec2 CanvasSize() const { return WindowSize() / ScaleFactor(); }

    // Window pixels (origin top left) to canvas units (origin bottom left) and back.
    glm::vec2 WindowToCanvas(glm::vec2 windowPoint) const;
    glm::vec2 CanvasToWindow(glm::vec2 canvasPoint) const;
    // Screen points as the input devices give them: pixels, origin bottom left, y up.
    glm::vec2 ScreenToCanvas(glm::vec2 screenPoint) const { return screenPoint / ScaleFactor(); }
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const { return canvasPoint * ScaleFactor(); }
};

}  // namespace Engine
