#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerManager.h"

namespace Brickvale {
namespace {
const char* ActionName(Brickvale::CurrentAction action) {
    switch (action) {
        case Brickvale::CurrentAction::Block: return "Block";
        case Brickvale::CurrentAction::Build: return "Build";
        case Brickvale::CurrentAction::Hit: return "Hit";
        case Brickvale::CurrentAction::PreviewBuilding: return "PreviewBuilding";
    }
    return "Block";
}
}  // namespace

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
        report["game"]["player"].update(player);
    });
}

void PlayerManager::StopReport() {
    if (_playerReportListener != 0) GetRuntime().CollectReport.RemoveListener(_playerReportListener);
    _playerReportListener = 0;
}

}  // namespace Brickvale
