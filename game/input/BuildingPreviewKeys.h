#pragma once
#include <functional>

#include "game/input/InputController.h"
#include "game/input/InputHooks.h"

namespace Brickvale {

// Binds the actions of the "BuildingPreview" map to the preview's commands
// of whatever `preview` returns when a key is pressed (nothing when null).
// An asset without the map binds nothing.
void SubscribeBuildingPreviewKeys(InputController& input, std::function<InputBuildingPreview*()> preview);

}  // namespace Brickvale
