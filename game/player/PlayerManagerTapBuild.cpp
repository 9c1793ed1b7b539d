/*
 * Turns a tap, or the camera's aim, into one filled outline cell of a building. Both ways in, the
 * highlighted cell and the cast ray, end in FillOutline, which swaps the outline for its real
 * block, takes that block from the player's stock and updates the building's record. When the
 * record has no bits left, FinishManualBuilding saves, pays and celebrates. The record and
 * _bitWaiting must agree after a fill, because the next highlight is chosen from that list.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/building/AutoBuilding.h"
#include "game/building/ConstructionRecord.h"
#include "game/input/InputControllerBase.h"
#include "game/player/AnimatorHandler.h"
#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
// Depth shrinks the reach: a marker 60 units away answers within 80 pixels, since 60² + 80² =
// 100², and one 100 units away or more does not answer at all.
constexpr float HighlightTapRadius = 100.0f;  // pixels, with the depth counted in
}  // namespace

bool PlayerManager::TapReachesHighlight(glm::vec2 screenPosition) const {
    if (!_highlightShown || !_highlightAutoBuilding || !_highlightAutoBuilding->ActiveSelf()) return false;
    const Engine::Camera* camera = RealCamera();
    if (!camera) return false;
    glm::vec3 s = camera->WorldToScreenPoint(_highlightAutoBuilding->GetTransform().Position());
    // A marker behind the camera is never under the finger.
    if (s.z <= 0.0f) return false;
    // The camera counts from the top left, the input from the bottom left.
    s.y = static_cast<float>(GetRuntime().Screen().Height) - s.y;
    const glm::vec3 d(s.x - screenPosition.x, s.y - screenPosition.y, s.z);
    return glm::length(d) < HighlightTapRadius;
}

void PlayerManager::DoTapHighlightBlock() {
    if (!_highlightShown) return;
    const glm::vec3 cell = HighlightWorldCell();
    // No ray lies behind a tap on the marker, so a default hit goes along and the queued point is
    // the cell's centre.
    FillOutline(glm::ivec3(cell), cell + glm::vec3(0.5f), Voxel::VoxelHitInfo{});
}

void PlayerManager::DoReplaceInAutoBuilding() {
    Voxel::VoxelWorld* world = World();
    if (!world) return;
    float reach = world->Player().hitRange;
    // Build mode can only lengthen the reach, as the larger of the two distances wins.
    if (world->buildMode) reach = std::max(reach, crosshairMaxDistance);
    Voxel::VoxelHitInfo hit;
    world->RayCast(ToVoxelRay(GetCameraRay(), 0.0f), hit, reach, 0, OwnColliderId(), Engine::AllLayers);
    // Any voxel that was hit goes on from here; FillOutline itself turns away cells that are not
    // outlines.
    if (!hit.OnVoxel()) return;
    FillOutline(hit.voxelPosition, glm::vec3(hit.voxelPosition) + glm::vec3(0.5f), hit);
}

void PlayerManager::FillOutline(glm::ivec3 cell, glm::vec3 queued, const Voxel::VoxelHitInfo& cameraHit) {
    Voxel::VoxelWorld* world = World();
    DataManager* data = DataManager::HasInstance() ? DataManager::Instance() : nullptr;
    if (!world || !data) return;
    const glm::dvec3 centre = glm::dvec3(cell) + glm::dvec3(0.5);
    const Voxel::VoxelCell voxel = world->GetVoxel(centre, true);
    const Voxel::VoxelType& outline = world->TypeOf(voxel);
    if (!outline.ForAutoBuilding) return;
    const Voxel::VoxelType* real = world->Types().TryGet(outline.ReplacementType);
    if (!real) return;
    // Refused before the block is taken, so a refused fill costs nothing.
    if (world->IsVoxelOverlappingObjects(centre, real, VoxelLayerMask())) {
        PlayCancelSound();
        return;
    }
    // From here on the block is spent, so a check that can refuse the fill belongs above this
    // line.
    if (!data->TakeBlock(real->Name)) return;
    if (world->buildMode) world->Player().hitRange = std::max(world->Player().hitRange, crosshairMaxDistance);

    // The voxel was read before this call, so the outline's tint carries over to the real block.
    world->VoxelPlace(centre, real, true, voxel.Tint, 1, 0, true);
    EventOnPlaceBlock.Invoke();
    if (_animatorHandler) _animatorHandler->Place();
    PlayFillPop(cell);
    if (_camera) {
        // 0.25 is half a unit squared: a camera that close to the centre would sit inside the new
        // block, so the body moves along the normal of the face that was hit.
        const glm::vec3 d = _camera->GetTransform().Position() - glm::vec3(world->ToScene(centre));
        if (glm::dot(d, d) < 0.25f) MoveTo(GetTransform().Position() + cameraHit.normal);
    }
    EventOnDoBuild.Invoke();
    if (_toolBar) _toolBar->RefreshAmounts();

    const int index = data->GetBuilding(centre.x, centre.y, centre.z);
    if (index < 0) return;
    CurrentBuilding = index;
    AutoBuildingSaving& record = data->GetAutoBuildingSaving(index);
    const ModelDefinition& model = data->GetModelDefinition(record.Id);
    const int modelCell = ModelCellOf(record, model, glm::vec3(cell));
    _bitWaiting = record.BitWaiting;
    // A waiting entry is a position in model.Bits, and the Index found there is the cell to
    // compare. Entries out of range are passed over.
    const auto found = std::find_if(_bitWaiting.begin(), _bitWaiting.end(), [&](int bit) {
        return bit >= 0 && bit < static_cast<int>(model.Bits.size()) && model.Bits[static_cast<std::size_t>(bit)].Index == modelCell;
    });
    if (found != _bitWaiting.end()) {
        // The record still lists the bit just filled, hence the minus one: 3 waiting and 10
        // remaining show 12 left.
        const int left = static_cast<int>(record.BitWaiting.size() + record.BitIndexRemaining.size()) - 1;
        SetProgress(left, static_cast<int>(model.Bits.size()));
        _bitWaiting.erase(found);
    }
    // Must come before the test below, which reads the record: otherwise the last bit would still
    // count as waiting and the building would not finish.
    record.BitWaiting = _bitWaiting;

    if (!record.BitIndexRemaining.empty() || !record.BitWaiting.empty()) {
        if (_bitWaiting.empty()) {
            HideHighlight();
        } else {
            ShowHighlightAtBit(index, _bitWaiting.front());
        }
        if (_bitWaiting.size() <= 2 && _autoBuilding) _autoBuilding->PushBitToStack(queued.x, queued.y, queued.z);
        data->CheckBlock(real->Name);
        return;
    }
    FinishManualBuilding(index);
}

void PlayerManager::FinishManualBuilding(int recordIndex) {
    DataManager* data = DataManager::HasInstance() ? DataManager::Instance() : nullptr;
    if (!data) return;
    // Hidden first, so the marker and the progress go away even when a running completion ends the
    // method early.
    HideHighlight();
    HideProgress();
    // An automatic completion still running pays when it ends; paying here too would pay twice.
    for (const auto& h : _completing)
        if (*h == recordIndex) return;
    // The world holds the last block before the record says finished.
    data->SaveWorld();
    data->SavePlayerData();
    PlayInterfaceSound(2);
    PayCompletion(recordIndex);
    const AutoBuildingSaving& record = data->GetAutoBuildingSaving(recordIndex);
    const ModelDefinition& model = data->GetModelDefinition(record.Id);
    // The fireworks rise at the last bit, at size − 1, which a model without bits does not have.
    if (!model.Bits.empty()) PlayFireworks(WorldCellOfBit(record, model, static_cast<int>(model.Bits.size()) - 1));
    EventOnCompleteBuilding.Invoke();
}

}  // namespace Brickvale
