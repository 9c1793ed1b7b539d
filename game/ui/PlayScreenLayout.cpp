#include "game/ui/PlayScreenLayout.h"

#include "engine/ui/Canvas.h"
#include "game/player/HandPlacement.h"

namespace Brickvale::PlayScreenLayout {

namespace {
// Keeps the hands off the crosshair when they stand above the toolbar.
constexpr float CrosshairRoom = 80.0f;
}  // namespace

std::vector<Engine::Rect2D> HandsAreas(const Engine::Canvas& canvas, bool touchControls) {
    const float scale = canvas.ScaleFactor();
    const glm::vec2 window = canvas.WindowSize();
    const glm::vec2 size = window / scale;  // the canvas in units
    const float right = size.x - HandsGap - (touchControls ? RightControls.x : 0.0f);
    const float ceiling = size.y - SideButtonsDepth - HandsGap;
    // From canvas units (origin bottom left) to window pixels (origin top left).
    const auto area = [&](float x0, float y0, float x1, float y1) {
        return Engine::Rect2D{{x0 * scale, window.y - y1 * scale}, {(x1 - x0) * scale, (y1 - y0) * scale}};
    };
    std::vector<Engine::Rect2D> areas;
    const float besideToolBar = size.x * 0.5f + ToolBarStrip.x * 0.5f + HandsGap;
    if (right > besideToolBar && ceiling > 0.0f) areas.push_back(area(besideToolBar, 0.0f, right, ceiling));
    const float aboveToolBar = ToolBarLift + ToolBarStrip.y + HandsGap;
    const float left = size.x * 0.5f + CrosshairRoom;
    if (touchControls && right > left && ceiling > aboveToolBar) areas.push_back(area(left, aboveToolBar, right, ceiling));
    return areas;
}

void KeepHandsInFreeAreas(HandPlacement& hands, const Engine::Canvas& canvas, bool touchControls) {
    const Engine::Canvas* on = &canvas;
    hands.Areas = [on, touchControls](glm::vec2) { return HandsAreas(*on, touchControls); };
}

}  // namespace Brickvale::PlayScreenLayout
