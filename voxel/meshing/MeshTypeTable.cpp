/*
 * Turns the type registry into arrays indexed by type id, so the face loop reads packed words and
 * bits instead of asking each VoxelType. The constructor does it all in three passes: the first
 * fills _types from the registry, and the other two derive _looks and _flags from _types, so a new
 * property must be set in the first pass before they can pack it.
 */
#include "voxel/meshing/MeshTypeTable.h"

namespace Voxel {

using Engine::MeshPass;

MeshTypeTable::MeshTypeTable(const VoxelTypeRegistry& registry) {
    _types.resize(registry.Count());
    for (std::size_t i = 0; i < registry.Count(); ++i) {
        const VoxelType& t = registry.Get(static_cast<VoxelTypeId>(i));
        MeshTypeInfo& m = _types[i];
        m.water = t.IsWater();
        m.plant = t.IsPlant();
        m.outline = t.ForAutoBuilding;
        m.occludes = i != EmptyType && t.Occludes();
        // Half slabs hide no face, but they do darken the corners beside them.
        const bool slab = t.RenderType == RenderType::Opaque && t.Shape != VoxelShape::Full && !t.ForAutoBuilding;
        m.shades = m.occludes || (i != EmptyType && slab);
        m.sways = t.IsPlant();
        m.invisible = t.IsInvisible();
        m.bottom = t.ShapeBottom();
        m.top = t.ShapeTop();
        // Adding 0.5 before the cast rounds to the nearest 30th: a top of 0.5 becomes 15.5 and is
        // stored as 15.
        m.bottom30 = static_cast<int>(m.bottom * 30.0f + 0.5f);
        m.top30 = static_cast<int>(m.top * 30.0f + 0.5f);
        m.emission = t.LightEmission;
        m.tint = t.TintColor;
        m.textures = t.Textures;
        // The first match wins, so an outline type that is also water goes to the outline pass.
        if (m.outline)
            m.pass = MeshPass::Outline;
        else if (m.water)
            m.pass = MeshPass::Water;
        else if (m.plant)
            m.pass = MeshPass::Plants;
        else if (t.RenderType == RenderType::Cutout)
            m.pass = MeshPass::Cutout;
        else
            m.pass = MeshPass::Opaque;
    }
    _looks.resize(_types.size());
    for (std::size_t i = 0; i < _types.size(); ++i) {
        const MeshTypeInfo& m = _types[i];
        // The texture layer takes bits 0 to 15, the bottom bits 16 to 20 and the top the bits from
        // 21; 0 to 30 fits in five bits. Layer 7 with heights 0 and 15 gives 7 + (15 << 21) =
        // 31457287.
        for (std::size_t f = 0; f < m.textures.size(); ++f)
            _looks[i].faceWords[f] = static_cast<std::uint32_t>(m.textures[f]) |
                                     static_cast<std::uint32_t>(m.bottom30) << 16 |
                                     static_cast<std::uint32_t>(m.top30) << 21;
        _looks[i].tint = m.tint;
        _looks[i].water = m.water;
        _looks[i].outline = m.outline;
        _looks[i].fillsCell = m.bottom30 == 0 && m.top30 == 30;
    }
    // Ids past the registry keep 0: not visible and hiding nothing.
    _flags.assign(0x10000, 0);
    for (std::size_t i = 0; i < _types.size(); ++i) {
        const MeshTypeInfo& m = _types[i];
        const bool visible = !m.invisible && i != EmptyType;
        _flags[i] = static_cast<std::uint8_t>(
            (m.occludes ? Occludes : 0) | (m.water ? Water | Wet : 0) | (m.outline ? Outline : 0) |
            (m.emission > 0 ? Emits : 0) | (m.plant ? Plant : 0) | (m.shades ? Shades : 0) | (visible ? Visible : 0));
        if (m.water && _waterLook == 0) _waterLook = i;
    }
}

}  // namespace Voxel
