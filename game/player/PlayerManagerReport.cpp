/*
 * Adds the player's state to the runtime's report whenever one is collected, through a listener
 * that ListenToReport adds and StopReport removes. Values are read at that moment, and the
 * looked-at block comes from a fresh ray. The listener captures this, so it must be removed before
 * the player is destroyed.
 */
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/InsetView.h"
#include "game/player/HeldBlock.h"
#include "game/player/PlayerManager.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
const char* ActionName(Brickvale::CurrentAction action) {
    switch (action) {
        case Brickvale::CurrentAction::Block: return "Block";
        case Brickvale::CurrentAction::Build: return "Build";
        case Brickvale::CurrentAction::Hit: return "Hit";
        case Brickvale::CurrentAction::PreviewBuilding: return "PreviewBuilding";
    }
    // Reached only by a value outside the cases above, which is then reported as Block.
    return "Block";
}
}  // namespace

// Call StopReport before calling this again: the member holds one handle, and a listener whose
// handle is overwritten can no longer be removed.
void PlayerManager::ListenToReport() {
    _playerReportListener = GetRuntime().CollectReport.AddListener([this](nlohmann::ordered_json& report) {
        const glm::vec3 p = GetTransform().Position();
        nlohmann::ordered_json player;
        player["position"] = {p.x, p.y, p.z};
        player["on_ground"] = OnGround();
        player["in_water"] = IsInWater;
        player["flying"] = IsFlying();
        player["current_action"] = ActionName(_currentAction);
        player["camera_mode"] = ModeCamera == Brickvale::ModeCamera::ThirdPerson ? "ThirdPerson" : "FirstPerson";
        player["yaw"] = _mouseLook.Yaw();
        player["pitch"] = _mouseLook.Pitch();
        player["out_of_reach"] = OutOfReachSignals;
        // What the hand holds and where the first-person hands show.
        const bool hitting = _currentAction == Brickvale::CurrentAction::Hit;
        const auto* held = _blockFirstPerson ? _blockFirstPerson->GetComponent<HeldBlock>() : nullptr;
        // Hitting takes precedence over a held block; with neither, the text is empty.
        player["in_hand"] = hitting ? std::string("pickaxe") : held ? held->Shown() : std::string();
        // Without an inset view both hands keys are left out, so readers of the report must allow
        // for that.
        if (const auto* inset = _modelFirstPerson ? _modelFirstPerson->GetComponent<Engine::InsetModelView>() : nullptr) {
            const Engine::InsetView& v = inset->View;
            player["hands_rect"] = {v.Min.x, v.Min.y, v.Size.x, v.Size.y};
            player["hands_light"] = v.SkyLight;
        }
        const auto block = [](const PlacedBlock& b) {
            return nlohmann::ordered_json{{"cell", {b.Cell.x, b.Cell.y, b.Cell.z}}, {"block", b.Block}};
        };
        // A default json value is null, so the key is present even when no block has been placed.
        player["last_placed"] = _lastPlaced ? block(*_lastPlaced) : nlohmann::ordered_json();
        const std::optional<PlacedBlock> looked = LookedAtBlock();
        player["looking_at"] = looked ? block(*looked) : nlohmann::ordered_json();
        // Merges key by key, so other entries already under "player" are kept.
        report["game"]["player"].update(player);
    });
}

// Casts through the middle of the screen, at 960, 540 on a 1920 by 1080 one. Gives nothing when
// the ray meets no voxel or the hit carries no type.
std::optional<PlayerManager::PlacedBlock> PlayerManager::LookedAtBlock() const {
    const Voxel::VoxelWorld* world = World();
    const Engine::Camera* camera = RealCamera();
    if (!world || !camera) return std::nullopt;
    const Engine::ScreenInfo& screen = GetRuntime().Screen();
    const Engine::Ray ray =
        camera->ScreenPointToRay({static_cast<float>(screen.Width) / 2.0f, static_cast<float>(screen.Height) / 2.0f});
    Voxel::VoxelHitInfo hit;
    world->RayCast(ToVoxelRay(ray, CameraToBodyDistance()), hit, MaxDistance, 0, OwnColliderId(), Engine::AllLayers);
    if (!hit.OnVoxel() || !hit.type) return std::nullopt;
    return PlacedBlock{hit.voxelPosition, hit.type->Name};
}

void PlayerManager::StopReport() {
    // Zero stands for no listener, so a repeated call does nothing.
    if (_playerReportListener != 0) GetRuntime().CollectReport.RemoveListener(_playerReportListener);
    _playerReportListener = 0;
}

}  // namespace Brickvale
