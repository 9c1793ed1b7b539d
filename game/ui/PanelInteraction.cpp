/*
 * Switches control between an open panel and the world by setting the character's flag, the cursor
 * lock and the input focus together; whichever of these does not exist is skipped.
 */
#include "game/ui/PanelInteraction.h"

#include "engine/core/Scene.h"
#include "game/input/InputControllerBase.h"
#include "game/input/MouseLook.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {

void SetPanelInteracting(Engine::Scene& scene, bool interacting) {
    Voxel::VoxelEnvironment* env = Voxel::VoxelEnvironment::Instance();
    if (env && env->characterController) env->characterController->isInteracting = interacting;
    if (auto* look = scene.FindObjectOfType<MouseLook>()) look->SetCursorLock(!interacting);
    if (auto* input = env ? dynamic_cast<InputControllerBase*>(env->input) : nullptr) input->Focused = !interacting;
}

}  // namespace Brickvale
