/*
 * Runs a building's life on the voxel map: waiting bits go in as outline voxels, a completion
 * routine swaps them for real ones and pays the rewards, and a removal routine clears the cells
 * and drops the record. Records are addressed by index, and removing one shifts those behind it.
 * Routines that pause between bits therefore hold a shared handle to their index, which
 * RemoveRecord rewrites and which turns -1 when the work must stop. The Begin methods check the
 * index and register the handle before starting a routine, so call those instead of the routine
 * itself.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "game/building/AutoBuilding.h"
#include "game/building/ConstructionPopups.h"
#include "game/building/ConstructionRecord.h"
#include "game/input/InputControllerBase.h"
#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
DataManager* Data() { return DataManager::HasInstance() ? DataManager::Instance() : nullptr; }

glm::dvec3 Centre(glm::ivec3 cell) { return glm::dvec3(cell) + glm::dvec3(0.5); }

// Compares the numbers behind the handles, not the pointers; a handle already set to -1 matches no
// valid index.
bool Holds(const std::vector<std::shared_ptr<int>>& handles, int index) {
    return std::any_of(handles.begin(), handles.end(), [index](const auto& h) { return *h == index; });
}
}  // namespace

// Appends to the record's waiting list and mirrors the result in _bitWaiting: waiting {4, 5} plus
// bits {6} leaves {4, 5, 6} in both. Duplicates are not filtered out.
void PlayerManager::PushToBitWaiting(const std::vector<int>& bits, int recordIndex) {
    DataManager* data = Data();
    if (!data || recordIndex < 0 || recordIndex >= data->GetAmountElementBuildingSaving()) return;
    AutoBuildingSaving& record = data->GetAutoBuildingSaving(recordIndex);
    _bitWaiting = record.BitWaiting;
    _bitWaiting.insert(_bitWaiting.end(), bits.begin(), bits.end());
    record.BitWaiting = _bitWaiting;
    AutoFillBlock(bits, recordIndex);
    // New bits for the building in hand: the marker comes back so the next tap has a target.
    if (!_highlightShown && recordIndex == CurrentBuilding && !_bitWaiting.empty()) ShowHighlightAtBit(recordIndex, _bitWaiting.front());
}

// A bit number is an index into model.Bits; one outside that list is skipped without ending the
// loop.
void PlayerManager::AutoFillBlock(const std::vector<int>& bits, int recordIndex) {
    DataManager* data = Data();
    Voxel::VoxelWorld* world = World();
    if (!data || !world || recordIndex < 0 || recordIndex >= data->GetAmountElementBuildingSaving()) return;
    const AutoBuildingSaving& record = data->GetAutoBuildingSaving(recordIndex);
    const ModelDefinition& model = data->GetModelDefinition(record.Id);
    for (const int bit : bits) {
        if (bit < 0 || bit >= static_cast<int>(model.Bits.size())) continue;
        const glm::ivec3 cell = WorldCellOfBit(record, model, bit);
        // Bedrock stays; the bit stays waiting.
        if (world->TypeOf(world->GetVoxel(Centre(cell), true)).IsBedrock) continue;
        const ModelBit& b = model.Bits[static_cast<std::size_t>(bit)];
        const Voxel::VoxelType* outline = world->Types().Find(b.VoxelType);
        if (!outline) {
            Engine::Log::warn("Building bit of unknown type {}", b.VoxelType);
            continue;
        }
        // Re-meshed in the background: several bits arrive together.
        world->VoxelPlace(Centre(cell), outline, false, BitColor(b), 1, 0, false);
    }
}

// The list and the caller share one int, so a later change to the index in RemoveRecord reaches a
// routine that is already running.
std::shared_ptr<int> PlayerManager::TrackRecord(int recordIndex) {
    auto handle = std::make_shared<int>(recordIndex);
    _trackedRecords.push_back(handle);
    return handle;
}

// Matches by pointer, so another handle that happens to hold the same number stays in its lists.
void PlayerManager::ForgetRecord(const std::shared_ptr<int>& handle) {
    for (auto* list : {&_trackedRecords, &_completing, &_removing}) list->erase(std::remove(list->begin(), list->end(), handle), list->end());
}

void PlayerManager::BeginBuilding(int recordIndex) {
    DataManager* data = Data();
    if (!data || recordIndex < 0 || recordIndex >= data->GetAmountElementBuildingSaving()) return;
    AutoBuildingSaving& record = data->GetAutoBuildingSaving(recordIndex);
    // Finished or already finishing: running again would pay twice.
    if (Holds(_completing, recordIndex) || Holds(_removing, recordIndex) || IsFinished(record)) {
        Engine::Log::info("Building {} is already complete or being completed", recordIndex);
        return;
    }
    record.HasActiveAutoBuilding = true;
    record.HasCompleteAutoBuilding = false;
    data->SavePlayerData();
    std::shared_ptr<int> handle = TrackRecord(recordIndex);
    // Registered before the start: a routine that ends at once still finds its handle in the lists
    // and can take it out.
    _completing.push_back(handle);
    StartRoutine(AutoCompleteBuilding(handle));
}

Engine::Routine PlayerManager::AutoCompleteBuilding(std::shared_ptr<int> index) {
    HideHighlight();
    HideProgress();
    DataManager* data = Data();
    Voxel::VoxelWorld* world = World();
    if (!data || !world) {
        ForgetRecord(index);
        co_return;
    }
    // A copy, since the record list can shift during the waits below and a reference could then
    // show another building.
    const AutoBuildingSaving record = data->GetAutoBuildingSaving(*index);
    const ModelDefinition& model = data->GetModelDefinition(record.Id);
    for (int bit = 0; bit < static_cast<int>(model.Bits.size()); ++bit) {
        // Removed meanwhile: nothing more to build and nothing to pay.
        if (*index < 0) break;
        const glm::ivec3 cell = WorldCellOfBit(record, model, bit);
        const ModelBit& b = model.Bits[static_cast<std::size_t>(bit)];
        const Voxel::VoxelType* outline = world->Types().Find(b.VoxelType);
        // An outline type gives way to its replacement, while an ordinary type is placed as it is.
        // If no type is found the bit is skipped, but the wait still runs.
        const Voxel::VoxelType* real = outline && outline->ForAutoBuilding ? world->Types().TryGet(outline->ReplacementType) : outline;
        if (real && !world->TypeOf(world->GetVoxel(Centre(cell), true)).IsBedrock)
            world->VoxelPlace(Centre(cell), real, false, BitColor(b), 1, 0, false);
        co_await Engine::Wait(0.05f);
    }
    // Read before the handle is forgotten, since RemoveRecord updates tracked handles only. No
    // wait follows in which another routine could shift the records. A value of -1 leaves below
    // without a reward.
    const int done = *index;
    ForgetRecord(index);
    if (done < 0 || done >= data->GetAmountElementBuildingSaving()) co_return;
    AutoBuildingSaving& finished = data->GetAutoBuildingSaving(done);
    // Marked before the rewards, whose save then carries the mark: a restart never pays again.
    finished.HasCompleteAutoBuilding = true;
    data->SaveWorld();
    data->SavePlayerData();
    PlayInterfaceSound(2);
    PayCompletion(done);
    PlayFireworks(WorldCellOfBit(finished, model, static_cast<int>(model.Bits.size()) - 1));
    EventOnCompleteBuilding.Invoke();
}

// The record's Id doubles as the position in BuildingDatas; an Id outside that list ends the
// method before popup or payment. The caller must have checked recordIndex.
void PlayerManager::PayCompletion(int recordIndex) {
    DataManager* data = Data();
    if (!data) return;
    const int id = data->GetAutoBuildingSaving(recordIndex).Id;
    if (id < 0 || id >= static_cast<int>(data->Buildings().BuildingDatas.size())) return;
    const BuildingData& building = data->Buildings().BuildingDatas[static_cast<std::size_t>(id)];
    if (_popups) _popups->ShowBuildingCompleted(recordIndex, id);
    data->AddExp(building.ExpReward);
    data->AddCoin(building.GoldReward, TypeCoin::Gold);
    data->AddCoin(building.GemReward, TypeCoin::Gem);
    // Without the completed popup, whose closing does it, the level-up shows now.
    if (!_popups) data->CheckLevel();
}

// A building being completed or removed does not count, even though its record still exists and
// may not be marked finished.
bool PlayerManager::CurrentBuildingUnderWay() const {
    const DataManager* data = Data();
    if (!data || CurrentBuilding < 0 || CurrentBuilding >= data->GetAmountElementBuildingSaving()) return false;
    if (Holds(_completing, CurrentBuilding) || Holds(_removing, CurrentBuilding)) return false;
    return !IsFinished(data->UserData.ListAutoBuildingSavings[static_cast<std::size_t>(CurrentBuilding)]);
}

void PlayerManager::BeginRemoveBuilding(int recordIndex) {
    DataManager* data = Data();
    if (!data || recordIndex < 0 || recordIndex >= data->GetAmountElementBuildingSaving()) return;
    if (Holds(_removing, recordIndex)) return;
    // A completion still running would rebuild what the removal takes down.
    for (const auto& h : _completing)
        if (*h == recordIndex) *h = -1;
    // A fresh handle with the real index, because that of a running completion was just set to -1
    // to stop it at its next bit.
    std::shared_ptr<int> handle = TrackRecord(recordIndex);
    _removing.push_back(handle);
    StartRoutine(AutoRemoveBuilding(handle));
}

Engine::Routine PlayerManager::AutoRemoveBuilding(std::shared_ptr<int> index) {
    HideHighlight();
    HideProgress();
    DataManager* data = Data();
    Voxel::VoxelWorld* world = World();
    if (!data || !world) {
        ForgetRecord(index);
        co_return;
    }
    const AutoBuildingSaving record = data->GetAutoBuildingSaving(*index);
    const ModelDefinition& model = data->GetModelDefinition(record.Id);
    for (int bit = 0; bit < static_cast<int>(model.Bits.size()); ++bit) {
        if (*index < 0) break;
        const glm::ivec3 cell = WorldCellOfBit(record, model, bit);
        if (!world->TypeOf(world->GetVoxel(Centre(cell), true)).IsBedrock) world->VoxelDestroy(Centre(cell));
        co_await Engine::Wait(0.01f);
    }
    const int done = *index;
    ForgetRecord(index);
    if (done < 0 || done >= data->GetAmountElementBuildingSaving()) co_return;
    // Hands the building back to its counters: 3 had and 1 free become 2 and 2. The first stops at
    // 0, while the second rises regardless.
    for (Building& counters : data->GetBuildingUnlocks()) {
        if (counters.Id != record.Id) continue;
        counters.AmountHadBuilding = std::max(0, counters.AmountHadBuilding - 1);
        ++counters.AmountFreeRemaining;
    }
    RemoveRecord(done);
}

// Drops the record first and then repairs the indices kept here; a wait in between would let a
// routine act on the wrong building.
void PlayerManager::RemoveRecord(int recordIndex) {
    DataManager* data = Data();
    if (!data) return;
    data->RemoveBuildingSaving(recordIndex);
    // Everyone holding an index follows its record; holders of the removed one stop.
    for (const auto& h : _trackedRecords) {
        if (*h == recordIndex) {
            *h = -1;
        } else if (*h > recordIndex) {
            // With records 0 to 3 and 1 removed, 2 becomes 1 and 3 becomes 2, while 0 stays. A
            // handle already at -1 is left alone too.
            --*h;
        }
    }
    if (CurrentBuilding == recordIndex) {
        CurrentBuilding = -1;
        _bitWaiting.clear();
        HideHighlight();
    } else if (CurrentBuilding > recordIndex) {
        --CurrentBuilding;
    }
    if (_autoBuilding) _autoBuilding->OnRecordRemoved(recordIndex);
}

}  // namespace Brickvale
