/*
 * Gives the player feedback during construction: a marker on a waiting bit, progress, sounds, a
 * short pop on a filled cell, fireworks and a notice when coins run short. Cells are integer world
 * coordinates while the effects stand at scene positions, so placing one goes through ToScene.
 * When an effect object, a service or the world is absent, the methods that show something simply
 * do nothing.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Markers.h"
#include "engine/ui/Tween.h"
#include "game/building/ConstructionPopups.h"
#include "game/building/ConstructionRecord.h"
#include "game/input/InputControllerBase.h"
#include "game/player/PlayerManager.h"
#include "game/services/SoundManager.h"
#include "game/state/DataManager.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
constexpr float PopSeconds = 0.15f;
}  // namespace

// Expects a valid recordIndex, as only the bit is range-checked here. _highlightShown is set only
// once the marker really stands, and PushToBitWaiting relies on it to decide whether to bring the
// marker back.
void PlayerManager::ShowHighlightAtBit(int recordIndex, int bit) {
    DataManager* data = DataManager::HasInstance() ? DataManager::Instance() : nullptr;
    Voxel::VoxelWorld* world = World();
    if (!data || !world || !_highlightAutoBuilding) return;
    const AutoBuildingSaving& record = data->GetAutoBuildingSaving(recordIndex);
    const ModelDefinition& model = data->GetModelDefinition(record.Id);
    if (bit < 0 || bit >= static_cast<int>(model.Bits.size())) return;
    const glm::ivec3 cell = WorldCellOfBit(record, model, bit);
    _highlightAutoBuilding->GetTransform().SetPosition(glm::vec3(world->ToScene(glm::dvec3(cell) + glm::dvec3(0.5))));
    _highlightAutoBuilding->SetActive(true);
    _highlightShown = true;
}

void PlayerManager::HideHighlight() {
    if (_highlightAutoBuilding) _highlightAutoBuilding->SetActive(false);
    _highlightShown = false;
}

// Reverses the placement in ShowHighlightAtBit: cell (3, -2, 5) has its centre at (3.5, -1.5,
// 5.5), and floor gives the cell back, where truncation would turn -2 into -1. Without a marker
// the answer is (0, 0, 0), which can also be a real cell.
glm::vec3 PlayerManager::HighlightWorldCell() const {
    if (!_highlightAutoBuilding) return glm::vec3(0.0f);
    const glm::dvec3 scene(_highlightAutoBuilding->GetTransform().Position());
    const Voxel::VoxelWorld* world = const_cast<PlayerManager*>(this)->World();
    const glm::dvec3 p = world ? world->ToWorld(scene) : scene;
    return {std::floor(p.x), std::floor(p.y), std::floor(p.z)};
}

void PlayerManager::SetProgress(int amount, int total) {
    if (_inputController) _inputController->SetProgressBuilding(amount, total);
}

void PlayerManager::HideProgress() {
    if (_inputController) _inputController->DeactiveProgressBuilding();
}

void PlayerManager::PlayInterfaceSound(int id) {
    if (SoundManager::HasInstance()) SoundManager::Instance()->PlayAudio(id);
}

void PlayerManager::PlayFillPop(glm::ivec3 cell) {
    Voxel::VoxelWorld* world = World();
    if (!_fillPop || !world) return;
    Engine::GameObject& pop = *_fillPop;
    pop.GetTransform().SetPosition(glm::vec3(world->ToScene(glm::dvec3(cell) + glm::dvec3(0.5))));
    pop.GetTransform().SetLocalScale(glm::vec3(0.6f));
    pop.SetActive(true);
    Engine::Tweener* tweens = Engine::Tweener::Find();
    if (!tweens) {
        // Without a tweener nothing would switch the pop off again.
        pop.SetActive(false);
        return;
    }
    // A pop still running is stopped first, or its end could switch off the new one.
    tweens->Cancel(pop);
    tweens->Scale(pop, glm::vec3(1.08f), PopSeconds).SetEase(Engine::Ease::OutBack).SetOnComplete([&pop] { pop.SetActive(false); });
}

void PlayerManager::PlayFireworks(glm::ivec3 cell) {
    Voxel::VoxelWorld* world = World();
    if (!_effectFireworks || !world) return;
    // One cell above the centre of the given cell.
    _effectFireworks->GetTransform().SetPosition(glm::vec3(world->ToScene(glm::dvec3(cell) + glm::dvec3(0.5, 1.5, 0.5))));
    // The effect fires each time it is switched on.
    _effectFireworks->SetActive(false);
    _effectFireworks->SetActive(true);
}

void PlayerManager::ShowNotEnoughCoin(TypeCoin typeCoin) {
    if (_popups) {
        _popups->ShowNotEnoughCoin(typeCoin, Analytics::FROM::_play_screen);
        return;
    }
    // Scenes without the shortfall popup still say why nothing happened.
    if (auto* platform = GetRuntime().Services().Get<Engine::Platform>())
        platform->ShowToast(typeCoin == TypeCoin::Gem ? "你需要更多钻石" : "硬币不够");
}

}  // namespace Brickvale
