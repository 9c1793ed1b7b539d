#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerManager.h"
#include "voxel/world/VoxelWorld.h"

// Where a returning player stood and looked, kept with the world's own save
// so the world and the place never disagree.
namespace Brickvale {
namespace {
constexpr const char* PlaceKey = "player.place";

bool Finite(double v) { return std::isfinite(v); }
}  // namespace

void PlayerManager::KeepPlaceWithWorldSaves() {
    Voxel::VoxelWorld* world = World();
    if (!world || _savingListener) return;
    _savingWorld = world;
    _savingListener = world->OnSaving.AddListener([this] {
        Voxel::VoxelWorld* w = World();
        // Before the body has its place, the stored one is still the right one.
        if (!w || w != _savingWorld || !_placeSettled) return;
        const glm::dvec3 p = w->ToWorld(glm::dvec3(GetTransform().Position()));
        nlohmann::json place;
        place["position"] = {p.x, p.y, p.z};
        place["yaw"] = _mouseLook.Yaw();
        place["pitch"] = _mouseLook.Pitch();
        w->SetSavedValue(PlaceKey, place.dump());
    });
}

void PlayerManager::ForgetPlaceListener() {
    if (_savingListener && _savingWorld && World() == _savingWorld) _savingWorld->OnSaving.RemoveListener(_savingListener);
    _savingListener = 0;
    _savingWorld = nullptr;
}

bool PlayerManager::RestoreSavedPlace() {
    Voxel::VoxelWorld* world = World();
    if (!world) return false;
    const std::optional<std::string> text = world->SavedValue(PlaceKey);
    if (!text) return false;
    const nlohmann::json place = nlohmann::json::parse(*text, nullptr, false);
    const auto number = [](const nlohmann::json& v) { return v.is_number() ? v.get<double>() : NAN; };
    if (!place.is_object() || !place.contains("position") || !place["position"].is_array() || place["position"].size() != 3) {
        Engine::Log::warn("The saved place of the player is unreadable; starting on flat ground");
        return false;
    }
    const glm::dvec3 p{number(place["position"][0]), number(place["position"][1]), number(place["position"][2])};
    const double yaw = place.contains("yaw") ? number(place["yaw"]) : 0.0;
    const double pitch = place.contains("pitch") ? number(place["pitch"]) : 0.0;
    const double top = world->Definition().maxHeight + 64.0;
    constexpr double farthest = 1.0e7;  // past this a float position no longer holds a block's detail
    if (!Finite(p.x) || !Finite(p.y) || !Finite(p.z) || !Finite(yaw) || !Finite(pitch) || p.y < 0.0 || p.y > top ||
        std::abs(p.x) > farthest || std::abs(p.z) > farthest) {
        Engine::Log::warn("The saved place of the player lies outside the world; starting on flat ground");
        return false;
    }
    MoveTo(glm::vec3(world->ToScene(p)));
    _mouseLook._yRotation = static_cast<float>(yaw);
    _mouseLook._xRotation = static_cast<float>(pitch);
    _checkRestoredPlace = true;
    return true;
}

bool PlayerManager::RestoredPlaceIsBuried() const {
    Voxel::VoxelWorld* world = World();
    if (!world) return false;
    const glm::dvec3 p = world->ToWorld(glm::dvec3(GetTransform().Position()));
    // The cells along the body's axis, a little inside its ends so a body
    // resting on the ground is not buried by the block under its feet.
    const int x = static_cast<int>(std::floor(p.x)), z = static_cast<int>(std::floor(p.z));
    const int low = static_cast<int>(std::floor(p.y - 0.8)), high = static_cast<int>(std::floor(p.y + 0.8));
    for (int y = low; y <= high; ++y)
        if (world->IsSolid({x, y, z})) return true;
    return false;
}

}  // namespace Brickvale
