#pragma once
#include <vector>

#include "engine/render/BoxModel.h"
#include "game/player/RigTextures.h"

namespace Brickvale {

// A pickaxe one unit long made of boxes: a wooden handle along +y from its
// leather grip at 0, and at the top a steel head that curves down to two
// points along ±x. Scale its object to size it.
std::vector<Engine::ModelBox> PickaxeBoxes(const RigTextures& textures);

}  // namespace Brickvale
