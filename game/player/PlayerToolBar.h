#pragma once
#include <string>

namespace Brickvale {

// What the player controller needs of the toolbar: the hand item of the
// current slot, the slots' active look and their shown amounts.
class PlayerToolBar {
public:
    struct HandItem {
        bool hasItem = false;
        std::string voxelDefinition;  // name of the voxel type placed
        int ID = 0;                   // the item's catalogue id
    };

    virtual ~PlayerToolBar() = default;
    [[nodiscard]] virtual HandItem CurrentHandItem() const = 0;
    virtual void SetCurrentSlotActive(bool active) = 0;
    virtual void DeactivateAllSlots() = 0;
    virtual void RefreshAmounts() = 0;
};

}  // namespace Brickvale
