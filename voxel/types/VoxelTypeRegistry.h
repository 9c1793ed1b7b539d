#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "voxel/types/VoxelType.h"

namespace Voxel {

// The voxel types of a world, looked up by name or index. Index 0 is the
// empty type. Addresses stay valid for the registry's life.
class VoxelTypeRegistry {
public:
    VoxelTypeRegistry();

    // Registers a type, or returns the one already registered under that
    // name. After Freeze() nothing more can be registered (null is returned
    // and the attempt logged): worker threads read the table without locks.
    const VoxelType* Register(VoxelType type);

    // Adds "N Trans" for every real block N (opaque or cut-out, not bedrock,
    // not itself an outline) that lacks one: flagged ForAutoBuilding, translucent,
    // with N as its replacement.
    void AddOutlineTypes();

    [[nodiscard]] const VoxelType* Find(std::string_view name) const;
    [[nodiscard]] const VoxelType& Get(VoxelTypeId index) const;  // unknown index: the empty type
    [[nodiscard]] const VoxelType* TryGet(VoxelTypeId index) const;
    [[nodiscard]] std::size_t Count() const { return _types.size(); }
    [[nodiscard]] const VoxelType& Empty() const { return _types.front(); }

    void Freeze() { _frozen = true; }
    [[nodiscard]] bool Frozen() const { return _frozen; }

private:
    std::deque<VoxelType> _types;
    std::unordered_map<std::string, VoxelTypeId> _byName;
    bool _frozen = false;
};

}  // namespace Voxel
