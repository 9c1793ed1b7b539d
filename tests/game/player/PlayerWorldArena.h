#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/state/TutorialMark.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerToolBar.h"
#include "tests/game/state/StateTestSupport.h"
#include "game/state/DataManager.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale::Testing {

// The pitch down that aims from the camera at a point of the arena.
inline float PitchTo(glm::vec3 camera, glm::vec3 point) {
    const glm::vec3 d = point - camera;
    return glm::degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)));
}

// The World scene of a returning player, headless, with the body standing
// in a cleared box of air on a stone floor high above the landscape, so the
// block actions meet only what a test builds. Cells are given relative to
// the body's cell (x, z) and the floor top (y = 0).
class PlayerWorldArena : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.DataDir = _dir.Path();
        {  // the first start makes the player record; the tutorial is behind them
            Harness first("World", options);
            SetTutorialPending(false);
        }
        MarkGuideSeen(_dir.Path());
        _game = std::make_unique<Harness>("World", options);
        Player = PlayerManager::Instance();
        ASSERT_NE(Player, nullptr);
        Env = Voxel::VoxelEnvironment::Instance();
        ASSERT_NE(Env, nullptr);
        ASSERT_TRUE(_game->RunUntil([&] { return Player->Enabled() && !Player->WaitingForChunk(); }, 4000));
        ToolBar = Player->_toolBar;
        ASSERT_NE(ToolBar, nullptr);
        // The toolbar fills its slots once the play screen shows it.
        ASSERT_TRUE(_game->RunUntil([&] { return ToolBar->CurrentHandItem().hasItem; }));
        _game->MouseMoveTo(Centre.x, Centre.y);
        _game->Frames(2);

        const glm::vec3 p = Player->GetTransform().Position();
        Origin = {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)) + 12, static_cast<int>(std::floor(p.z))};
        Voxel::VoxelWorld& world = World();
        ASSERT_EQ(world.WorldPivot(), glm::dvec3(0.0));
        world.VoxelPlaceBox(Origin + glm::ivec3(-5, 0, -5), Origin + glm::ivec3(5, 7, 9), nullptr);
        world.VoxelPlaceBox(Origin + glm::ivec3(-5, -1, -5), Origin + glm::ivec3(5, -1, 9), Type("Stone"));
        StandAt({0.5f, 0.5f});
        Aim(0.0f, 0.0f);
    }

    Harness& Game() { return *_game; }
    Voxel::VoxelWorld& World() { return Env->World(); }
    const Voxel::VoxelType* Type(const char* name) { return World().Types().Find(name); }

    // Puts the body's centre over (x, z) within its cell, feet on the floor.
    void StandAt(glm::vec2 inCell) {
        const glm::vec3 target(Origin.x + inCell.x, Origin.y + 0.91f, Origin.z + inCell.y);
        Player->Body()->MovePosition(target);
        Player->Body()->SetVelocity(glm::vec3(0.0f));
        Player->GetTransform().SetPosition(target);
        _game->Frames(20);
    }
    // The look controller's pitch (down positive) and yaw in degrees; the
    // camera takes them at the end of the next frame.
    void Aim(float pitch, float yaw) {
        Player->_mouseLook._xRotation = pitch;
        Player->_mouseLook._yRotation = yaw;
        _game->Frames(2);
    }
    // An edit re-meshes the chunk: let the new mesh land so slow builds see
    // the same frames as fast ones.
    void Place(glm::ivec3 relative, const char* type) {
        World().VoxelPlace(glm::dvec3(Origin + relative) + 0.5, Type(type));
        WaitForPlayer();
    }
    void WaitForPlayer() {
        _game->Frames(1);
        ASSERT_TRUE(_game->RunUntil([&] { return Player->Enabled() && !Player->WaitingForChunk(); }, 600));
    }
    const Voxel::VoxelType& At(glm::ivec3 relative) {
        return World().TypeOf(World().GetCell(Origin + relative));
    }
    void LeftClick() { _game->Click(Centre.x, Centre.y); }
    void RightClick() { _game->Click(Centre.x, Centre.y, Engine::MouseButton::Right); }
    glm::vec3 CameraPosition() const { return Player->_camera->GetTransform().Position(); }

    static constexpr glm::vec2 Centre{640.0f, 360.0f};
    PlayerManager* Player = nullptr;
    Voxel::VoxelEnvironment* Env = nullptr;
    PlayerToolBar* ToolBar = nullptr;
    // The stock count of a block, as the toolbar shows it.
    static int AmountOf(int itemId) {
        const std::vector<ItemData> entries = DataManager::Instance()->GetListItemDatasByCondition(itemId);
        return entries.empty() ? 0 : entries.front().Amount;
    }
    glm::ivec3 Origin{0};

private:
    TempDir _dir;
    std::unique_ptr<Harness> _game;
};

}  // namespace Brickvale::Testing
