/*
 * Keeps a crosshair in front of the camera and finds the voxel it points at. UpdateCrosshair is
 * the repeated step: it first handles the out-of-reach signal, then casts a ray only if the camera
 * moved or forceUpdateCrosshair asks for it, and finally sets the look from the hit. That counter
 * is the shared switch through which rendered chunks, free mode and an expired signal request a
 * fresh cast. InitCrosshair must have made the crosshair first; until then the updates return at
 * once.
 */
#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Markers.h"
#include "game/input/InputControllerBase.h"
#include "game/player/PlayerManager.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {
// Missing launch options count as no touch, so colour inversion stays allowed.
bool MobilePlatform(Engine::Runtime& runtime) {
    const auto* launch = runtime.Services().Get<Engine::LaunchOptions>();
    return launch && launch->Touch;
}
}  // namespace

void PlayerManager::InitCrosshair() {
    Voxel::VoxelEnvironment* env = Env();
    if (!env || !env->crosshairPrefab) {
        Engine::Log::error("Crosshair prefab not assigned to this world.");
        return;
    }
    if (!_camera) return;
    // A copy of the template under the camera, keeping its local placement.
    Engine::GameObject& prefab = *env->crosshairPrefab;
    Engine::GameObject& copy = GetScene().CreateObject("Crosshair", _camera);
    copy.GetTransform().SetLocalPosition(prefab.GetTransform().LocalPosition());
    copy.GetTransform().SetLocalRotation(prefab.GetTransform().LocalRotation());
    copy.GetTransform().SetLocalScale(prefab.GetTransform().LocalScale());
    crosshair = &copy;
    // Its own marker is its private material: colours set here never touch the template.
    crosshairMat = &copy.AddComponent<Engine::CrosshairMarker>();
    if (const auto* look = prefab.GetComponent<Engine::CrosshairMarker>()) crosshairMat->Color = look->Color;
    crosshairMat->InvertColors = autoInvertColors && !MobilePlatform(GetRuntime());
    ResetCrosshairPosition();
    if (!enableCrosshair) copy.SetActive(false);
    // A newly rendered chunk can change what lies under a still crosshair, so two more casts are
    // requested. The id 0 means no listener yet and keeps a second call from adding another.
    if (Voxel::VoxelWorld* world = World(); world && _chunkRenderedListener == 0)
        _chunkRenderedListener = world->OnChunkRendered.AddListener([this](Voxel::VoxelChunk&) { forceUpdateCrosshair = 2; });
}

void PlayerManager::ResetCrosshairPosition() {
    if (!crosshair) return;
    UpdateCrosshairScreenPosition();
    crosshair->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    crosshair->GetTransform().SetLocalScale(glm::vec3(crosshairScale));
    if (crosshairMat) crosshairMat->Color = crosshairNormalColor;
}

// In free mode the crosshair follows the pointer, held within the screen: with a height of 1080,
// an input y of 300 becomes 780 for the camera.
void PlayerManager::UpdateCrosshairScreenPosition() {
    if (!crosshair || !freeMode || !_inputController) return;
    Engine::Camera* camera = RealCamera();
    if (!camera) return;
    const Engine::ScreenInfo& screen = GetRuntime().Screen();
    const glm::vec2 p = _inputController->ScreenPosition;
    const float x = std::clamp(p.x, 0.0f, static_cast<float>(screen.Width));
    const float y = std::clamp(p.y, 0.0f, static_cast<float>(screen.Height));
    // The camera measures from the top left; the input from the bottom left.
    const glm::vec3 world = camera->View().ScreenToWorldPoint({x, static_cast<float>(screen.Height) - y, 1.0f});
    crosshair->GetTransform().SetPosition(world);
}

// Starts a timed signal that outlasts this call: at time 12 with outOfReachSeconds 0.5 it shows
// until 12.5, and a repeat moves the end further out.
void PlayerManager::SignalOutOfReach() {
    ++OutOfReachSignals;
    _outOfReachUntil = GetTime().TimeSinceStart + static_cast<double>(outOfReachSeconds);
    if (crosshairMat) crosshairMat->Color = crosshairOutOfReachColor;
    if (Engine::AudioSystem* audio = Engine::AudioSystem::Find())
        if (Engine::ClipPtr clip = audio->Clip(outOfReachSound)) audio->Play(clip, "Block", 0.5f, false);
}

bool PlayerManager::ShowsOutOfReach() const { return GetTime().TimeSinceStart < _outOfReachUntil; }

void PlayerManager::UpdateCrosshair() {
    if (!crosshair || !_inputController) return;
    // A negative time stands for no signal, so the expiry runs once per signal.
    if (_outOfReachUntil >= 0.0 && !ShowsOutOfReach()) {
        // The moment is over: the next cast sets the usual colour again.
        _outOfReachUntil = -1.0;
        // Taking the larger value keeps a pending count of 2 from falling to 1.
        forceUpdateCrosshair = std::max(forceUpdateCrosshair, 1);
    }
    if (ShowsOutOfReach()) {
        if (crosshairMat) crosshairMat->Color = crosshairOutOfReachColor;
        return;
    }
    Voxel::VoxelWorld* world = World();
    if (!world || !world->Initialized()) return;
    // The pointer can move while the camera stands still, so free mode asks for a cast each time.
    if (freeMode) {
        UpdateCrosshairScreenPosition();
        forceUpdateCrosshair = 1;
    }
    const Engine::Transform& camera = _camera->GetTransform();
    const bool moved = camera.Position() != _lastCrosshairCameraPosition || camera.Rotation() != _lastCrosshairCameraRotation;
    _lastCrosshairCameraPosition = camera.Position();
    _lastCrosshairCameraRotation = camera.Rotation();
    // On this exit crosshairHitInfo and crosshairOnBlock keep the last cast's result.
    if (!moved && forceUpdateCrosshair <= 0) return;
    if (forceUpdateCrosshair > 0) --forceUpdateCrosshair;

    float range = world->Player().hitRange;
    // Build mode can only lengthen the reach: hitRange 5 with crosshairMaxDistance 30 gives 30,
    // but hitRange 40 stays 40.
    if (world->buildMode) range = std::max(range, crosshairMaxDistance);
    crosshairHitInfo = {};
    world->RayCast(ToVoxelRay(GetCameraRay(), 0.0f), crosshairHitInfo, range, 0, OwnColliderId(), crosshairHitLayerMask);
    crosshairOnBlock = crosshairHitInfo.OnVoxel();
    ++CrosshairCasts;

    if (!changeOnBlock) return;
    if (!crosshairOnBlock) {
        ResetCrosshairPosition();
        return;
    }
    crosshair->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (crosshairMat) crosshairMat->Color = crosshairOnTargetColor;
}

}  // namespace Brickvale
