/*
 * Keeps voxel types in a deque where a type's position is its index, with a map from name to index
 * beside it. Register appends to both in one step and nothing here removes a type, so the two stay
 * in agreement. Outline types go in through Register as well, so they have to be added before the
 * registry is frozen.
 */
#include "voxel/types/VoxelTypeRegistry.h"

#include <vector>

#include "engine/core/Log.h"

namespace Voxel {

// The empty type is pushed directly and not through Register, so it holds index 0 but has no entry
// in the name map.
VoxelTypeRegistry::VoxelTypeRegistry() {
    VoxelType empty;
    empty.Name = "Empty";
    empty.Opacity = 0;
    empty.Hardness = 0;
    empty.RenderType = Voxel::RenderType::Cutout;
    _types.push_back(std::move(empty));
}

const VoxelType* VoxelTypeRegistry::Register(VoxelType type) {
    // Known names are answered before the freeze check, so asking again still works later; the
    // type passed in is dropped.
    if (auto it = _byName.find(type.Name); it != _byName.end()) return &_types[it->second];
    if (_frozen) {
        Engine::Log::error("Voxel type \"{}\" registered after the world started; ignored", type.Name);
        return nullptr;
    }
    // The last index handed out is 65534, which still fits a VoxelTypeId.
    if (type.Name.empty() || _types.size() >= 0xFFFF) {
        Engine::Log::error("Voxel type without a name or too many types; ignored");
        return nullptr;
    }
    type.Index = static_cast<VoxelTypeId>(_types.size());
    _byName.emplace(type.Name, type.Index);
    _types.push_back(std::move(type));
    return &_types.back();
}

void VoxelTypeRegistry::AddOutlineTypes() {
    // Ids are collected first because Register appends to the deque, which would invalidate the
    // loop's iterators.
    std::vector<VoxelTypeId> real;
    for (const auto& t : _types) {
        if (t.Index == EmptyType || t.ForAutoBuilding || t.IsBedrock) continue;
        if (t.RenderType != Voxel::RenderType::Opaque && t.RenderType != Voxel::RenderType::Cutout) continue;
        real.push_back(t.Index);
    }
    for (VoxelTypeId id : real) {
        const VoxelType source = _types[id];  // copy: Register may grow the deque
        if (Find(source.Name + OutlineSuffix)) continue;
        VoxelType outline = source;
        outline.Name = source.Name + OutlineSuffix;
        outline.RenderType = Voxel::RenderType::Cutout;
        outline.Opacity = 3;
        outline.ForAutoBuilding = true;
        outline.ReplacementType = source.Index;
        outline.promotesTo = EmptyType;
        outline.allowUpsideDownVoxel = false;
        outline.upsideDownVoxel = EmptyType;
        outline.Hardness = 0;
        outline.LightEmission = 0;
        Register(std::move(outline));
    }
}

const VoxelType* VoxelTypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : &_types[it->second];
}

const VoxelType& VoxelTypeRegistry::Get(VoxelTypeId index) const {
    return index < _types.size() ? _types[index] : _types.front();
}

const VoxelType* VoxelTypeRegistry::TryGet(VoxelTypeId index) const {
    return index < _types.size() ? &_types[index] : nullptr;
}

}  // namespace Voxel
