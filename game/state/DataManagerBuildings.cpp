/*
 * Keeps the list of placed buildings in the player record and answers questions about it: which
 * building covers a cell, whether a new one would overlap, and what name, tab and model a record
 * has. A record holds position, rotation in degrees, catalogue id and two bit lists; size and name
 * are looked up in the building catalogue through the id. Two kinds of integer pass through these
 * methods, an index into the saved list and a catalogue id, and they must not be mixed.
 */
#include <cmath>

#include "engine/core/Log.h"
#include "game/state/BuildingGeometry.h"
#include "game/state/BuildingVoxelModel.h"
#include "game/state/DataManager.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {
// Gives the degrees that the placed records hold: index 3 becomes 270, and an index outside 0 to 3
// counts as unrotated.
int DegreesOfQuarterTurn(int index) { return index >= 0 && index <= 3 ? index * 90 : 0; }
}  // namespace

void DataManager::AddAutoBuilding(float x, float y, float z, int rotation, int id, std::vector<int> indexRemaining,
                                  std::vector<int> bitWaiting) {
    AutoBuildingSaving record;
    record.x = x;
    record.y = y;
    record.z = z;
    record.Rotation = rotation;
    record.Id = id;
    record.BitIndexRemaining = std::move(indexRemaining);
    record.BitWaiting = std::move(bitWaiting);
    UserData.ListAutoBuildingSavings.push_back(std::move(record));
    // The record has to be in the list before this point, because the saves write UserData as it
    // stands when they are called.
    SavePlayerData();
    SaveWorld();
    SaveMission();
}

void DataManager::RemoveBuildingSaving(int index) {
    auto& records = UserData.ListAutoBuildingSavings;
    if (index < 0 || index >= static_cast<int>(records.size())) {
        Engine::Log::error("No placed building {} to remove", index);
        return;
    }
    // Later records move down one place, so an index kept from before the call may now name a
    // neighbour. Nothing is written here; the removal reaches the disk with the next save.
    records.erase(records.begin() + index);
}

const std::vector<int>& DataManager::GetRemainIndexBit(int index) const {
    // A bad index throws std::out_of_range. The reference is good only until the list of placed
    // buildings changes.
    return UserData.ListAutoBuildingSavings.at(static_cast<std::size_t>(index)).BitIndexRemaining;
}

glm::vec3 DataManager::GetModelPosition(int index) const {
    const AutoBuildingSaving& r = UserData.ListAutoBuildingSavings.at(static_cast<std::size_t>(index));
    return {r.x, r.y, r.z};
}

const ModelDefinition& DataManager::GetModelDefinition(int id) const {
    // The result is a reference, so an unknown id needs an object that outlives the call.
    static const ModelDefinition empty;
    if (id < 0 || id >= static_cast<int>(_buildingFactory->BuildingDatas.size())) {
        Engine::Log::error("No building {} in the catalogue", id);
        return empty;
    }
    return _buildingFactory->BuildingDatas[static_cast<std::size_t>(id)].ModelDefinition;
}

const std::string& DataManager::GetNameBuilding(int index) const {
    static const std::string unknown;
    const int id = UserData.ListAutoBuildingSavings.at(static_cast<std::size_t>(index)).Id;
    if (id < 0 || id >= static_cast<int>(_buildingFactory->BuildingDatas.size())) return unknown;
    return _buildingFactory->BuildingDatas[static_cast<std::size_t>(id)].Name;
}

Analytics::TYPE_BUILDING DataManager::GetTabBuilding(int index) const {
    const int id = UserData.ListAutoBuildingSavings.at(static_cast<std::size_t>(index)).Id;
    if (id < 0 || id >= static_cast<int>(_buildingFactory->BuildingDatas.size())) return Analytics::TYPE_BUILDING::NONE;
    return _buildingFactory->BuildingDatas[static_cast<std::size_t>(id)].TYPE_BUILDING;
}

int DataManager::GetBuilding(float x, float y, float z) const {
    // Floor, not a cast, so negative coordinates land in the right cell: -0.5 belongs to cell -1,
    // where a cast would give 0.
    const glm::vec3 cell{std::floor(x), std::floor(y), std::floor(z)};
    const auto& records = UserData.ListAutoBuildingSavings;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const AutoBuildingSaving& r = records[i];
        const ModelDefinition& model = GetModelDefinition(r.Id);
        const Footprint box = FootprintOf({r.x, r.y, r.z}, {model.SizeX, model.SizeY, model.SizeZ}, r.Rotation);
        // The first record that covers the cell wins, and -1 means that no building stands there.
        if (box.Contains(cell)) return static_cast<int>(i);
    }
    return -1;
}

bool DataManager::IsOverlapWithOtherBuilding(float x, float y, float z, int sizeX, int sizeY, int sizeZ,
                                             int rotationIndex) const {
    // The candidate arrives as a quarter-turn index while the placed records already hold degrees,
    // so only this side is converted.
    const Footprint candidate = FootprintOf({x, y, z}, {sizeX, sizeY, sizeZ}, DegreesOfQuarterTurn(rotationIndex));
    for (const AutoBuildingSaving& r : UserData.ListAutoBuildingSavings) {
        const ModelDefinition& model = GetModelDefinition(r.Id);
        const Footprint placed = FootprintOf({r.x, r.y, r.z}, {model.SizeX, model.SizeY, model.SizeZ}, r.Rotation);
        if (Overlaps(candidate, placed)) return true;
    }
    return false;
}

std::vector<Building> DataManager::GetListBuildingUnlocksByCondition(int id) const {
    std::vector<Building> found;
    for (const Building& b : UserData.ListBuildingUnlocks) {
        if (b.Id == id) found.push_back(b);
    }
    return found;
}

bool DataManager::HasUntriedUnlockedBuilding() const {
    for (const Building& b : UserData.ListBuildingUnlocks) {
        // The id is checked here because the next statement indexes the catalogue with it.
        if (b.AmountHadBuilding != 0 || b.Id < 0 || b.Id >= static_cast<int>(_buildingFactory->BuildingDatas.size())) continue;
        if (_buildingFactory->BuildingDatas[static_cast<std::size_t>(b.Id)].LevelUnlock <= UserData.Level) return true;
    }
    return false;
}

const Voxel::ModelDefinition* DataManager::GetVoxelModelDefinition(int id) {
    // The models need the voxel types of a running world, so they are built on the first call that
    // finds one and reused afterwards. Until then the answer is null and the next call tries
    // again.
    if (!_voxelModels) {
        Voxel::VoxelEnvironment* environment = SceneWorld();
        if (!environment) return nullptr;
        _voxelModels = std::make_unique<BuildingVoxelModels>(*_buildingFactory, environment->World().Types());
        if (!_voxelModels->Problem().empty()) Engine::Log::error("Building model not usable: {}", _voxelModels->Problem());
    }
    return _voxelModels->Get(id);
}

}  // namespace Brickvale
