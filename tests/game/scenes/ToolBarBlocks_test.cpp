#include <gtest/gtest.h>

#include "game/ui/ItemUI.h"
#include "game/ui/PlaceHolder.h"
#include "game/ui/ToolBar.h"
#include "tests/game/player/PlayerWorldArena.h"

namespace Brickvale {
namespace {
using Testing::PitchTo;

// The block actions with the play screen's own toolbar slots.
class ToolBarBlocks : public Testing::PlayerWorldArena {
protected:
    void SetUp() override {
        PlayerWorldArena::SetUp();
        if (HasFatalFailure()) return;
        Slots = Game().Scene().FindObjectOfType<Brickvale::ToolBar>(true);
        ASSERT_NE(Slots, nullptr);
    }
    Brickvale::ToolBar* Slots = nullptr;
};

TEST_F(ToolBarBlocks, ASecondHalfSlabOnTopOfTheFirstMakesOneFullBlock) {
    Slots->PlaceHolder[0]->ItemUIHand->Item.voxelDefinition = "Stone Slab";  // a slot holding slabs
    // First onto the floor two cells ahead, then onto the slab's top face, half a cell up.
    Aim(PitchTo(CameraPosition(), glm::vec3(Origin) + glm::vec3(0.5f, 0.0f, 2.5f)), 0.0f);
    LeftClick();
    ASSERT_EQ(At({0, 0, 2}).Name, "Stone Slab");
    Aim(PitchTo(CameraPosition(), glm::vec3(Origin) + glm::vec3(0.5f, 0.5f, 2.5f)), 0.0f);
    LeftClick();
    EXPECT_EQ(At({0, 0, 2}).Name, "Stone");
    EXPECT_EQ(At({0, 1, 2}).Name, "Empty") << "the second half grows the first, it is not stacked";
}

}  // namespace
}  // namespace Brickvale
