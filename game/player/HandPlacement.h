#pragma once
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Brickvale {

// Keeps the first-person hands in a free part of the screen: every frame
// the inset view on its object takes the largest rectangle, in the hands'
// own proportions, that the offered areas hold, at the lower right of the
// area it chose.
class HandPlacement : public Engine::Component {
public:
    // The areas (window pixels from the top left) the hands may fill, the
    // preferred one first. Unset or empty: the right half of the window.
    std::function<std::vector<Engine::Rect2D>(glm::vec2 window)> Areas;
    float Aspect = 0.9f;           // width over height of the hands' view
    float MaxHeightShare = 0.45f;  // of the window's height
    // A later area wins only when it holds hands this much taller.
    float PreferenceMargin = 1.25f;
    // Standing on the window's bottom edge, the arm runs down out of sight;
    // higher up, it ends in its cuff inside the view rather than being cut.
    Engine::GameObject* WholeArm = nullptr;
    Engine::GameObject* Cuff = nullptr;

    void Update() override;
    // The view's rectangle in the given areas.
    [[nodiscard]] Engine::Rect2D Place(std::span<const Engine::Rect2D> areas, glm::vec2 window) const;
};

}  // namespace Brickvale
