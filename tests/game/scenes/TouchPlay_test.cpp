#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/input/DualTouchController.h"
#include "game/input/TouchJoystick.h"
#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {

int BlocksInStock() {
    int sum = 0;
    for (const ItemData& e : DataManager::Instance()->UserData.ListItemDatas) sum += e.Amount;
    return sum;
}

// A returning player with a full stock in the World scene, touch scheme.
class TouchPlay : public ::testing::Test {
protected:
    void SetUp() override {
        UserData seeded;
        seeded.FirstTimePlayGame = false;
        for (int id = 0; id < 12; ++id) seeded.ItemDatas.push_back({id, "", 300});
        Testing::SeedPlayerRecord(_dir.Path(), seeded);
        Testing::HarnessOptions options;
        options.Touch = true;
        options.Seed = 7;
        options.DataDir = _dir.Path();
        _game = std::make_unique<Testing::Harness>("World", options);
        input = _game->Scene().FindObjectOfType<DualTouchController>(true);
        player = _game->Scene().FindObjectOfType<PlayerManager>(true);
        joystick = _game->Scene().FindObjectOfType<TouchJoystick>(true);
        ASSERT_TRUE(input && player && joystick);
        // Playable once the world is ready and the play screen shows.
        ASSERT_TRUE(_game->RunUntil(
            [&] { return input->Initialized && player->OnGround() && joystick->IsActiveAndEnabled(); }, 1200));
    }

    Testing::TempDir _dir;
    std::unique_ptr<Testing::Harness> _game;
    DualTouchController* input = nullptr;
    PlayerManager* player = nullptr;
    TouchJoystick* joystick = nullptr;
};

// A returning player plays the world with the touch scheme only: walk with
// the joystick, look down with a look touch, tap to place, switch to hitting
// with the play screen's button and tap to hit.
TEST_F(TouchPlay, WalkLookPlaceAndHitWithFingers) {
    Testing::Harness& game = *_game;
    game.Frames(2);
    const int stock = BlocksInStock();

    // Walk: a finger in the joystick's corner pushed up moves the player forward.
    const glm::vec3 start = player->GetTransform().Position();
    game.TouchDown(1, 150, 600);
    game.Frames(1);
    for (int y = 590; y >= 520; y -= 10) {
        game.TouchMove(1, 150, static_cast<float>(y));
        game.Frames(1);
    }
    EXPECT_GT(input->MoveInputAxis.y, 0.5f);
    game.Frames(60);
    game.TouchUp(1, 150, 520);
    game.Frames(10);
    const glm::vec3 walked = player->GetTransform().Position();
    EXPECT_GT(glm::length(glm::vec2(walked.x - start.x, walked.z - start.z)), 1.0f);

    // Look down at the ground in front of the feet with downward drags.
    Engine::Camera* camera = Engine::Camera::Main(game.Scene());
    ASSERT_NE(camera, nullptr);
    for (int i = 0; i < 5; ++i) {
        game.Drag(0, 800, 150, 800, 650, 20);
        game.Frames(2);
    }
    EXPECT_LT(camera->GetTransform().Forward().y, -0.7f);

    // A quick still tap on the ground ahead of the feet places one block of the current slot.
    game.Tap(800, 200);
    game.Frames(10);
    EXPECT_EQ(BlocksInStock(), stock - 1);

    // The hit button (bottom right, beside fly up) switches to hitting.
    Engine::GameObject* hitButton = game.Scene().Find("ButtonHit");
    ASSERT_NE(hitButton, nullptr);
    const Engine::Rect2D bounds = hitButton->GetComponent<Engine::RectTransform>()->WindowBounds(
        *hitButton->GetComponentInParent<Engine::Canvas>());
    const glm::vec2 hitAt = (bounds.Min + bounds.Max()) * 0.5f;
    game.Tap(hitAt.x, hitAt.y);
    game.Frames(30);
    EXPECT_EQ(player->GetCurrentAction(), CurrentAction::Hit);
    int hits = 0;
    player->EventOnHitBlock.AddListener([&hits] { ++hits; });
    for (int i = 0; i < 4; ++i) {
        game.Tap(800, 450);
        game.Frames(40);
    }
    EXPECT_GT(hits, 0);
    EXPECT_EQ(BlocksInStock(), stock - 1) << "hitting never takes blocks";
}

// On a slow phone a quick tap can go down and lift between two frames: it
// still places a block on the ground.
TEST_F(TouchPlay, ATapWithinOneFramePlacesABlock) {
    Testing::Harness& game = *_game;
    // A few steps forward onto open ground, as above, then down at the ground ahead.
    game.TouchDown(1, 150, 600);
    game.Frames(1);
    for (int y = 590; y >= 520; y -= 10) {
        game.TouchMove(1, 150, static_cast<float>(y));
        game.Frames(1);
    }
    game.Frames(60);
    game.TouchUp(1, 150, 520);
    game.Frames(10);
    for (int i = 0; i < 5; ++i) {
        game.Drag(0, 800, 150, 800, 650, 20);
        game.Frames(2);
    }
    const int stock = BlocksInStock();

    game.TouchDown(0, 800, 200);
    game.TouchUp(0, 800, 200);
    game.Frames(10);
    EXPECT_EQ(BlocksInStock(), stock - 1);
}

}  // namespace
}  // namespace Brickvale
