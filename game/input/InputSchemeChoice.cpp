/*
 * Picks the input scheme that suits the device, switches the other one's object off and stores the
 * choice in the world.
 */
#include "game/input/InputSchemeChoice.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/input/InputControllerBase.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {

InputControllerBase* ChooseInputScheme(Voxel::VoxelEnvironment& world, InputControllerBase* touch,
                                       InputControllerBase* keyboardMouse, bool touchDevice) {
    InputControllerBase* wanted = touchDevice ? touch : keyboardMouse;
    InputControllerBase* other = touchDevice ? keyboardMouse : touch;
    if (!wanted) {
        if (other)
            Engine::Log::warn("No {} input scheme in this world; using the other one",
                              touchDevice ? "touch" : "keyboard");
        // After the swap other is null, so nothing is switched off below. With both schemes
        // missing, world.input and the result are null.
        std::swap(wanted, other);
    }
    if (other && other != wanted) other->GetGameObject().SetActive(false);
    world.input = wanted;
    return wanted;
}

}  // namespace Brickvale
