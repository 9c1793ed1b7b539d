#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/RectTransform.h"

namespace Engine {
class Canvas;
}

namespace Brickvale {
class HandPlacement;
}

// Where the play screen's parts stand, in canvas units of the 1920 x 1080
// reference, and what that leaves the first-person hands.
namespace Brickvale::PlayScreenLayout {

// The toolbar's strip, centred on the bottom edge and lifted off it.
inline constexpr glm::vec2 ToolBarStrip{780.0f, 160.0f};
inline constexpr float ToolBarLift = 20.0f;
// The touch scheme's right-hand controls stand inside this block at the
// bottom right corner, in every state (walking, flying, either mode).
inline constexpr glm::vec2 RightControls{360.0f, 470.0f};
// The side buttons at the top right reach this far down from the top edge.
inline constexpr float SideButtonsDepth = 410.0f;
// Room kept between the hands and any control.
inline constexpr float HandsGap = 16.0f;

// The areas (window pixels from the top left) the hands may fill, the
// preferred first: right of the toolbar up from the bottom edge, left of
// the touch controls when they show; with them, also the room above the
// toolbar, for screens (4:3) where the gap beside it is narrow. Both stay
// below the side buttons.
std::vector<Engine::Rect2D> HandsAreas(const Engine::Canvas& canvas, bool touchControls);

// Keeps the player's first-person hands inside those areas of `canvas`.
void KeepHandsInFreeAreas(HandPlacement& hands, const Engine::Canvas& canvas, bool touchControls);

}  // namespace Brickvale::PlayScreenLayout
