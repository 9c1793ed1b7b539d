#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/BoxModel.h"

namespace Voxel {
struct VoxelType;
}

namespace Brickvale {

class PlayerManager;

// The block in a figure's hand: the type in the player's selected toolbar
// slot, with that type's own face textures, tint and shape from the world's
// block textures, rebuilt whenever the selection changes. No block shows
// while the slot holds none, or one the world does not know. Sits on an
// object with a BoxModel; the box is one unit, so the object's scale sizes it.
class HeldBlock : public Engine::Component {
public:
    PlayerManager* Player = nullptr;

    void Update() override;

    // The name of the type shown, "" for none.
    [[nodiscard]] const std::string& Shown() const { return _shown; }

    // The box of a block of this type: a unit cube, a half slab or, for a
    // plant, a thin card with its picture.
    static std::vector<Engine::ModelBox> BoxesOf(const Voxel::VoxelType& type);

private:
    std::string _asked;  // the selected slot's type name
    std::string _shown;
    bool _built = false;
};

}  // namespace Brickvale
