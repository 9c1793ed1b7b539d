/*
 * Copies the world's input controller, at once from an initialized world or else when its event
 * arrives, and reads that controller's look delta one axis at a time.
 */
#include "game/input/InputProvider.h"

#include "game/input/InputControllerBase.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

void InputProvider::Start() {
    Voxel::VoxelEnvironment* env = Voxel::VoxelEnvironment::Instance();
    if (!env) return;
    if (env->initialized()) {
        input = env->input;
        return;
    }
    // The listener captures this, so OnDestroy has to remove it; _listening records that there is
    // one to remove.
    _initialized = env->World().OnInitialized.AddListener([this] { Init(); });
    _listening = true;
}

void InputProvider::OnDestroy() {
    if (!_listening) return;
    if (Voxel::VoxelEnvironment* env = Voxel::VoxelEnvironment::Instance()) env->World().OnInitialized.RemoveListener(_initialized);
    _listening = false;
}

void InputProvider::Init() {
    if (Voxel::VoxelEnvironment* env = Voxel::VoxelEnvironment::Instance()) input = env->input;
}

float InputProvider::GetAxisValue(int axis) const {
    if (!IsActiveAndEnabled() || (axis != 0 && axis != 1)) return 0.0f;
    // A missing controller, or one of another type, fails the cast and reads as no movement.
    const auto* controller = dynamic_cast<const InputControllerBase*>(input);
    if (!controller) return 0.0f;
    return axis == 0 ? controller->CurrentRotateDeltaInput.x : controller->CurrentRotateDeltaInput.y;
}

}  // namespace Brickvale
