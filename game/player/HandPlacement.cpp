/*
 * Each frame the window size and the offered areas go through Place, whose rectangle sets the
 * inset view and decides whether the whole arm or the cuff shows.
 */
#include "game/player/HandPlacement.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/InsetView.h"

namespace Brickvale {

Engine::Rect2D HandPlacement::Place(std::span<const Engine::Rect2D> areas, glm::vec2 window) const {
    const Engine::Rect2D fallback{{window.x * 0.5f, 0.0f}, {window.x * 0.5f, window.y}};
    if (areas.empty()) areas = std::span<const Engine::Rect2D>(&fallback, 1);
    Engine::Rect2D best{};
    bool first = true;
    for (const Engine::Rect2D& area : areas) {
        // In a 1600 by 900 window the fallback area is 800 by 900, so the height is min(900, 405,
        // 889) = 405 and the width 364.5.
        const float height = std::max(0.0f, std::min({area.Size.y, window.y * MaxHeightShare, area.Size.x / Aspect}));
        const glm::vec2 size{height * Aspect, height};
        const Engine::Rect2D fitted{area.Max() - size, size};
        // The margin applies to the best so far: after hands 200 high, a later area needs more
        // than 250.
        if (first || height > best.Size.y * PreferenceMargin) best = fitted;
        first = false;
    }
    return best;
}

void HandPlacement::Update() {
    auto* inset = GetComponent<Engine::InsetModelView>();
    if (!inset) return;
    const Engine::ScreenInfo& screen = GetRuntime().Screen();
    const glm::vec2 window{static_cast<float>(std::max(1, screen.Width)), static_cast<float>(std::max(1, screen.Height))};
    const std::vector<Engine::Rect2D> areas = Areas ? Areas(window) : std::vector<Engine::Rect2D>{};
    const Engine::Rect2D rect = Place(areas, window);
    inset->View.Min = rect.Min;
    inset->View.Size = rect.Size;
    // Half a pixel of tolerance absorbs rounding in the areas' edges.
    const bool onBottomEdge = rect.Max().y >= window.y - 0.5f;
    if (WholeArm && WholeArm->ActiveSelf() != onBottomEdge) WholeArm->SetActive(onBottomEdge);
    if (Cuff && Cuff->ActiveSelf() == onBottomEdge) Cuff->SetActive(!onBottomEdge);
}

}  // namespace Brickvale
