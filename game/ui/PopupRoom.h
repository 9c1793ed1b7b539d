#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Brickvale {

// Keeps a popup's panel in the room the screen leaves it: below the HUD's top
// row, which draws over popups, and above the advertisement banner. A panel
// taller or wider than that room is scaled down, on every screen shape.
class PopupRoom : public Engine::Component {
public:
    // Canvas units kept clear at the top (the HUD's player card and balances)
    // and at the bottom (the banner), each with a small gap.
    static constexpr float TopBand = 162.0f;
    static constexpr float BottomBand = 128.0f;
    static constexpr float SideMargin = 24.0f;

    // The panel's size, and how far its ribbon and close button reach past
    // its edges (left, bottom, right, top).
    glm::vec2 PanelSize{0.0f};
    glm::vec4 Overhang{0.0f};

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
};

}  // namespace Brickvale
