/*
 * Keeps the BoxModel beside it in step with the selected toolbar slot. Update compares the slot's
 * type name with the last one handled and stops there when they match. On a change it looks the
 * type up in the player's world and gives the model the boxes from BoxesOf, or an empty list when
 * the lookup finds nothing.
 */
#include "game/player/HeldBlock.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerManager.h"
#include "voxel/types/VoxelType.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

namespace {
// The voxel tint (0xAABBGGRR) as a box colour (0xRRGGBB).
std::uint32_t BoxColor(Voxel::Color32 tint) {
    // Swaps red and blue and drops alpha: 0xff332211 becomes 0x112233.
    return ((tint & 0xffu) << 16) | (tint & 0xff00u) | ((tint >> 16) & 0xffu);
}
}  // namespace

std::vector<Engine::ModelBox> HeldBlock::BoxesOf(const Voxel::VoxelType& type) {
    if (type.Index == Voxel::EmptyType || type.IsWater() || type.IsInvisible()) return {};
    Engine::ModelBox box;
    box.Color = BoxColor(type.TintColor);
    box.FaceLayers = type.Textures;
    box.TileScale = 1.0f;
    if (type.IsPlant()) {
        box.Size = {1.0f, 1.0f, 0.02f};
    } else {
        const float bottom = type.ShapeBottom(), top = type.ShapeTop();
        // Moves the shape from cell heights to a box centred on the origin: bottom 0 and top 0.5
        // give centre -0.25 and height 0.5.
        box.Center = {0.0f, (bottom + top) * 0.5f - 0.5f, 0.0f};
        box.Size = {1.0f, top - bottom, 1.0f};
    }
    return {box};
}

void HeldBlock::Update() {
    auto* model = GetComponent<Engine::BoxModel>();
    if (!model || !Player) return;
    std::string wanted;
    if (Player->_toolBar) {
        const PlayerToolBar::HandItem item = Player->_toolBar->CurrentHandItem();
        if (item.hasItem) wanted = item.voxelDefinition;
    }
    // The first pass must get through even with an empty hand, when both names are "", so that the
    // model's boxes are cleared once.
    if (_built && wanted == _asked) return;
    Voxel::VoxelWorld* world = Player->World();
    if (!wanted.empty() && !world) return;  // asked again once the world is there
    const Voxel::VoxelType* type = wanted.empty() ? nullptr : world->Types().Find(wanted);
    if (type) {
        model->SetBoxes(BoxesOf(*type));
        model->Pass = type->RenderType == Voxel::RenderType::Opaque ? Engine::MeshPass::Opaque : Engine::MeshPass::Cutout;
        _shown = type->Name;
    } else {
        model->SetBoxes({});
        _shown.clear();
    }
    // An unknown name stays unknown: only another selection builds again.
    _asked = wanted;
    _built = true;
}

}  // namespace Brickvale
