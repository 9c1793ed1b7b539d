/*
 * Keeps autosaves going and moves the player on a teleport. SaveIfDue saves when _saveGame is set,
 * clears it and starts a routine that sets it again after 60 seconds, so frequent calls do not
 * save more often.
 */
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

void PlayerManager::ReportSaveCount() {
    if (_reportListener) return;
    _reportListener = GetRuntime().CollectReport.AddListener([this](nlohmann::ordered_json& report) {
        report["game"]["saves"] = _saveCount;
    });
}

void PlayerManager::SaveIfDue() {
    // Until the world is ready the flag stays set, so a due save is put off, not lost.
    if (!_saveGame || !WorldInitialized() || !World()) return;
    _saveGame = false;
    ++_saveCount;
    bool saved = false;
    if (DataManager::HasInstance()) {
        saved = DataManager::Instance()->SaveAll();
    } else {
        // No player record in this scene: the world is still kept.
        saved = World()->SaveGame();
    }
    if (!saved) Engine::Log::warn("Autosave did not complete");
    // Started after a failed save too, so the next try comes a minute later.
    StartRoutine(SaveAgainAfter(60.0f));
}

Engine::Routine PlayerManager::SaveAgainAfter(float seconds) {
    co_await Engine::Wait(seconds);
    _saveGame = true;
}

void PlayerManager::Teleport() {
    StartRoutine(ShowWaitPanel());
    MoveTo(_teleportPosition);
    // Otherwise the speed from before the teleport would carry on at the new place.
    if (_rigidbody) _rigidbody->SetVelocity(glm::vec3(0.0f));
}

Engine::Routine PlayerManager::ShowWaitPanel() {
    if (_waitPanel) _waitPanel->SetActive(true);
    co_await Engine::Wait(1.0f);
    if (_waitPanel) _waitPanel->SetActive(false);
}

}  // namespace Brickvale
