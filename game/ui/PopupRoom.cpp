#include "game/ui/PopupRoom.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Brickvale {

void PopupRoom::Fit() {
    const Engine::Canvas* canvas = GetComponentInParent<Engine::Canvas>();
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!canvas || !rect || PanelSize.x <= 0.0f || PanelSize.y <= 0.0f) return;
    const glm::vec2 screen = canvas->CanvasSize();
    const glm::vec2 room{screen.x - 2.0f * SideMargin, screen.y - TopBand - BottomBand};
    // Centred across, so the wider of the two side overhangs counts on both sides.
    const glm::vec2 extent{PanelSize.x + 2.0f * std::max(Overhang.x, Overhang.z), PanelSize.y + Overhang.y + Overhang.w};
    const float scale = std::clamp(std::min(room.x / extent.x, room.y / extent.y), 0.1f, 1.0f);
    GetGameObject().GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
    // The middle of the room, less the shift of the overhangs' box against the panel's centre.
    const float overhangShift = (Overhang.w - Overhang.y) * 0.5f;
    rect->AnchoredPosition = glm::vec2(0.0f, (BottomBand - TopBand) * 0.5f - overhangShift * scale);
}

}  // namespace Brickvale
