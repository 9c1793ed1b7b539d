#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"
#include "game/state/WorldSave.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

namespace {

// DataManager's road to the voxel world's store: the world of the scene's
// environment, whichever that is when the save runs.
class EnvironmentWorldSave : public WorldSave {
public:
    bool SaveWorld() override {
        Voxel::VoxelEnvironment* environment = Voxel::VoxelEnvironment::Instance();
        if (!environment || !environment->initialized()) return true;  // nothing to save yet
        return environment->World().SaveGame();
    }
};

}  // namespace

void PlayerManager::ProvideWorldSave() {
    Engine::ServiceRegistry& services = GetScene().Services();
    if (!services.Get<WorldSave>()) services.Provide<WorldSave>(std::make_unique<EnvironmentWorldSave>());
    if (_reportListener) return;
    _reportListener = GetRuntime().CollectReport.AddListener([this](nlohmann::ordered_json& report) {
        report["game"]["saves"] = _saveCount;
    });
}

void PlayerManager::SaveIfDue() {
    if (!_saveGame || !WorldInitialized() || !World()) return;
    _saveGame = false;
    ++_saveCount;
    bool saved = false;
    if (DataManager::HasInstance()) {
        saved = DataManager::Instance()->SaveAll();
    } else if (WorldSave* world = GetScene().Services().Get<WorldSave>()) {
        saved = world->SaveWorld();
    }
    if (!saved) Engine::Log::warn("Autosave did not complete");
    StartRoutine(SaveAgainAfter(60.0f));
}

Engine::Routine PlayerManager::SaveAgainAfter(float seconds) {
    co_await Engine::Wait(seconds);
    _saveGame = true;
}

void PlayerManager::Teleport() {
    StartRoutine(ShowWaitPanel());
    MoveTo(_teleportPosition);
    if (_rigidbody) _rigidbody->SetVelocity(glm::vec3(0.0f));
}

Engine::Routine PlayerManager::ShowWaitPanel() {
    if (_waitPanel) _waitPanel->SetActive(true);
    co_await Engine::Wait(1.0f);
    if (_waitPanel) _waitPanel->SetActive(false);
}

}  // namespace Brickvale
