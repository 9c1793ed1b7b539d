#include <gtest/gtest.h>

#include <cmath>

#include "game/building/ToolModel.h"
#include "game/ui/ToolBar.h"
#include "tests/game/player/PlayerWorldArena.h"

namespace Brickvale {
namespace {
using Engine::Key;
using Testing::PitchTo;

// The World scene with the given mode, the model tools' keys pressed as a
// player at the desktop would, aiming with the look.
class ToolModelKeys : public Testing::PlayerWorldArena {
protected:
    // Turns the view to a point of a cell (relative to the arena; its centre
    // unless told) and checks that it is the voxel the view meets first.
    void AimAt(glm::ivec3 relative, glm::vec3 inCell = glm::vec3(0.5f)) {
        const glm::vec3 target = glm::vec3(Origin + relative) + inCell;
        const glm::vec3 d = target - CameraPosition();
        Aim(PitchTo(CameraPosition(), target), glm::degrees(std::atan2(d.x, d.z)));
        Voxel::VoxelHitInfo hit;
        const Engine::Ray ray = Player->GetCameraRay();
        World().RayCast({World().ToWorld(glm::dvec3(ray.Origin)), ray.Direction}, hit, Player->MaxDistance, 0, 0,
                        Engine::AllLayers);
        ASSERT_TRUE(hit.OnVoxel());
        ASSERT_EQ(hit.voxelPosition - Origin, relative) << "the view meets another voxel first";
    }
    void Press(Key key) {
        Game().PressKey(key);
        Game().Frames(2);
    }
    ToolModel* Tool() { return Game().Scene().FindObjectOfType<ToolModel>(true); }
    int Slot() { return Game().Scene().FindObjectOfType<Brickvale::ToolBar>(true)->CurrentPlaceholder(); }
    glm::ivec3 Cell(const glm::dvec3& world) const { return glm::ivec3(glm::floor(world)) - Origin; }

    // Three wide, two high and two deep, a cell of planks in its top front row.
    void BuildHouse() {
        for (int y = 0; y < 2; ++y)
            for (int z = 3; z < 5; ++z)
                for (int x = 0; x < 3; ++x) World().VoxelPlace(glm::dvec3(Origin + glm::ivec3(x, y, z)) + 0.5, Type("Stone"));
        Place({1, 1, 3}, "Planks");
    }
};

class AuthoringToolModelKeys : public ToolModelKeys {
protected:
    bool Authoring() const override { return true; }
};

TEST_F(AuthoringToolModelKeys, TheDigitsMarkTheBoxCaptureItAndRebuildItElsewhere) {
    ToolModel* tool = Tool();
    ASSERT_NE(tool, nullptr);
    BuildHouse();
    Place({3, 3, 5}, "Sand");  // the far corner, outside the box

    AimAt({0, 0, 3});
    Press(Key::Digit1);
    EXPECT_EQ(Cell(tool->FirstPosition), glm::ivec3(0, 0, 3));
    ASSERT_NE(tool->DiamondOne, nullptr);
    EXPECT_TRUE(tool->DiamondOne->ActiveSelf());
    AimAt({3, 3, 5});
    Press(Key::Digit2);
    EXPECT_EQ(Cell(tool->SecondPosition), glm::ivec3(3, 3, 5));
    Press(Key::Digit3);
    const Voxel::ModelDefinition& model = tool->CapturedModel;
    EXPECT_EQ(glm::ivec3(model.sizeX, model.sizeY, model.sizeZ), glm::ivec3(3, 3, 2));
    EXPECT_EQ(model.bits.size(), 12u) << "the house, not the sand of the far corner";

    AimAt({-4, -1, 6}, {0.5f, 0.99f, 0.5f});  // the floor's top face
    Press(Key::Digit5);
    Press(Key::Digit4);
    for (int y = 0; y < 3; ++y)
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 3; ++x) {
                const std::string built = At({x, y, 3 + z}).Name;
                const std::string rebuilt = At({-4 + x, -1 + y, 6 + z}).Name;
                if (y == 2) {
                    EXPECT_EQ(rebuilt, "Empty") << "the empty top layer leaves the cells alone";
                } else {
                    EXPECT_EQ(rebuilt, built) << x << ", " << y << ", " << z;
                }
            }
    EXPECT_EQ(Slot(), 0) << "in authoring the digits are the tools', not the toolbar's";
}

TEST_F(AuthoringToolModelKeys, MarkedCellsAndTheBoxAreFilledByTheirKeys) {
    ToolModel* tool = Tool();
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->_currentVoxel, nullptr);
    Place({0, 0, 2}, "Sand");
    Place({2, 0, 4}, "Sand");
    Press(Key::Tab);  // the select mode: a click marks instead of placing
    AimAt({0, 0, 2});
    LeftClick();
    AimAt({2, 0, 4});
    LeftClick();
    Game().Frames(2);
    EXPECT_EQ(tool->MarkedCellCount(), 2);
    EXPECT_EQ(At({0, 1, 2}).Name, "Empty") << "no block is placed in the select mode";
    Press(Key::T);
    EXPECT_EQ(At({0, 0, 2}).Name, tool->_currentVoxel->Name);
    EXPECT_EQ(At({2, 0, 4}).Name, tool->_currentVoxel->Name);
    EXPECT_EQ(tool->MarkedCellCount(), 0) << "the marks go once filled";

    tool->SetFirstPosition(Origin.x - 3, Origin.y, Origin.z + 6);
    tool->SetSecondPosition(Origin.x - 1, Origin.y + 2, Origin.z + 7);
    Press(Key::Y);
    EXPECT_EQ(At({-3, 0, 6}).Name, tool->_currentVoxel->Name);
    EXPECT_EQ(At({-2, 1, 6}).Name, tool->_currentVoxel->Name);
    EXPECT_EQ(At({-1, 0, 6}).Name, "Empty") << "the far corner's cells are outside the box";
    EXPECT_EQ(At({-3, 2, 6}).Name, "Empty");
}

TEST_F(AuthoringToolModelKeys, AClickInTheMiniMapMarksTheVoxelUnderIt) {
    ToolModel* tool = Tool();
    ASSERT_NE(tool, nullptr);
    Press(Key::M);
    ASSERT_TRUE(Player->IsInMiniMap());
    Game().Frames(10);
    Game().Click(Centre.x + 150.0f, Centre.y);  // beside the body, which is right under the map's camera
    Game().Frames(2);
    EXPECT_EQ(tool->MarkedCellCount(), 1);
}

TEST_F(ToolModelKeys, InPlayTheDigitsChooseToolbarSlotsAndTheToolsAreAbsent) {
    EXPECT_EQ(Tool(), nullptr);
    Press(Key::Digit3);
    EXPECT_EQ(Slot(), 2);
    Press(Key::Digit1);
    EXPECT_EQ(Slot(), 0);
    // Tab is the tools' select mode; in play it must not swallow clicks.
    Press(Key::Tab);
    AimAt({0, -1, 2});
    LeftClick();
    EXPECT_NE(At({0, 0, 2}).Name, "Empty") << "a click still places a block";
}

}  // namespace
}  // namespace Brickvale
