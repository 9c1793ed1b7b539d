// The tutorial as a player sees it, drawn offscreen by the real renderer:
// at every step the hole shows the world as bright as without the overlay,
// and everywhere else the overlay darkens it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "app/src/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HighlightOverlay.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerManager.h"
#include "game/tutorial/TutorialSystem.h"
#include "tests/gl/PngImage.h"
#include "tests/gl/ScreenshotSupport.h"
#include "tests/support/TempDir.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {

// Rec. 709 weights on the stored byte values. They add up to 1, so the result stays between 0 and
// 255.
float Luminance(glm::ivec3 c) { return 0.2126f * static_cast<float>(c.r) + 0.7152f * static_cast<float>(c.g) + 0.0722f * static_cast<float>(c.b); }

// Runs one headless game host per test in the tutorial scene. Tests post touches and count Steps,
// and ExpectHoles compares a picture with the overlay against one without it.
class TutorialScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        App::AppOptions options;
        options.Headless = true;
        options.Touch = true;
        options.Scene = "TutorialScene";
        options.ViewDistance = 4;  // fewer chunks to draw: the pictures are about the overlay
        options.DataDir = _data.Path();
        options.Screenshot = _data.Path() / "tutorial.png";
        try {
            _host = std::make_unique<App::GameHost>(options);
        } catch (const std::exception& e) {
            // Any standard exception from the host's constructor skips the test. A skip in SetUp
            // also keeps the test body from running, so the body can rely on _host.
            GTEST_SKIP() << "no offscreen GL here: " << e.what();
        }
        _tutorial = Scene().FindObjectOfType<TutorialSystem>();
        ASSERT_NE(_tutorial, nullptr);
    }

    Engine::Scene& Scene() { return _host->Runtime().ActiveScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) _host->Step();
    }
    // Tests the condition before each step, so one that already holds costs no frame. After the
    // last step it is tested once more, and false means it did not come true in time.
    bool Until(const std::function<bool()>& condition, int frames = 3000) {
        for (int i = 0; i < frames && !condition(); ++i) _host->Step();
        return condition();
    }
    // Steps one frame after each event, so a press and its release fall into different frames. The
    // finger is 0 throughout, which ties the events into one gesture.
    void Touch(Engine::InputEvent::Type type, float x, float y) {
        Engine::InputEvent e;
        e.type = type;
        e.finger = 0;
        e.x = x;
        e.y = y;
        _host->Post(e);
        Frames(1);
    }
    // Five equal moves, one per frame: from x = 150 to 230 the finger goes 16 pixels at a time.
    void Drag(float x0, float y0, float x1, float y1) {
        using Type = Engine::InputEvent::Type;
        Touch(Type::TouchDown, x0, y0);
        for (int i = 1; i <= 5; ++i)
            Touch(Type::TouchMove, x0 + (x1 - x0) * static_cast<float>(i) / 5.0f, y0 + (y1 - y0) * static_cast<float>(i) / 5.0f);
        Touch(Type::TouchUp, x1, y1);
    }
    void Tap(glm::vec2 at) {
        Touch(Engine::InputEvent::Type::TouchDown, at.x, at.y);
        Touch(Engine::InputEvent::Type::TouchUp, at.x, at.y);
    }
    // Projected afresh on each call, since the camera and the marker may have moved between steps.
    // The depth in z is dropped.
    glm::vec2 MarkerOnScreen() {
        const glm::vec3 p = Engine::Camera::Main(Scene())->WorldToScreenPoint(
            _tutorial->_highlightRangePlaceBlock->GetTransform().Position());
        return {p.x, p.y};
    }

    Testing::PngImage Shoot(const std::string& name) {
        // Draws a frame first, so a change made just before, such as switching the overlay off, is
        // in the picture.
        Frames(1);
        return Testing::ShootFrame(*_host, _data.Path() / (name + ".png"));
    }

    // With the fade-in done, the holes are as bright as the world without
    // the overlay, and the rest of the screen is clearly darker.
    void ExpectHoles(const std::string& step, std::size_t holes) {
        Frames(40);
        Engine::HighlightOverlay& overlay = *_tutorial->_tutorialFadeImage;
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(overlay.HoleRects().size(), holes) << step;
        const Testing::PngImage dimmed = Shoot(step);
        overlay.GetGameObject().SetActive(false);
        const Testing::PngImage plain = Shoot(step + "_plain");
        // Back on again, because the tutorial goes on with this overlay after the pictures.
        overlay.GetGameObject().SetActive(true);
        ASSERT_EQ(dimmed.width, 1280);

        const auto* canvas = overlay.GetGameObject().GetComponentInParent<Engine::Canvas>();
        int inside = 0, insideBright = 0, outside = 0, outsideDark = 0;
        for (int y = 4; y < dimmed.height; y += 12) {
            for (int x = 4; x < dimmed.width; x += 12) {
                // Image rows count from the top, while this y counts from the bottom: row 4 of a
                // picture 720 high becomes 716.
                const glm::vec2 canvasPoint = canvas->ScreenToCanvas({static_cast<float>(x), static_cast<float>(dimmed.height - y)});
                const float dim = overlay.DimAt(canvasPoint);
                const float before = Luminance(plain.At(x, y)), after = Luminance(dimmed.At(x, y));
                if (before < 40.0f) continue;  // too dark to tell
                // Points with a dim between 0 and 1, at a soft edge, count for neither side.
                if (dim == 0.0f) {
                    ++inside;
                    // The comparison adds 0 or 1. A pixel of 100 in the plain picture must stay
                    // above 87 here.
                    insideBright += after > 0.9f * before - 3.0f;
                } else if (dim == 1.0f) {
                    ++outside;
                    // A pixel of 100 must fall below 50 to count as dimmed.
                    outsideDark += after < 0.5f * before;
                }
            }
        }
        EXPECT_GT(inside, 20) << step;
        // Whole-number arithmetic: with 50 points inside, more than 45 must be bright.
        EXPECT_GT(insideBright, inside * 9 / 10) << step << ": the hole is as bright as the world";
        EXPECT_GT(outside, 200) << step;
        // Widgets drawn over the overlay (prompt, hints, skip) stay bright.
        EXPECT_GT(outsideDark, outside * 8 / 10) << step << ": the rest is dimmed";
    }

    // Declared before _host, so it is destroyed after it and the data directory outlasts the host
    // that uses it.
    Testing::TempDir _data;
    std::unique_ptr<App::GameHost> _host;
    TutorialSystem* _tutorial = nullptr;
};

// The steps build on each other: each gesture finishes one lesson, and Until waits for a sign of
// the next before the pictures are taken.
TEST_F(TutorialScreenshot, EveryStepShowsItsTargetBrightAndTheRestDimmed) {
    PlayerManager* player = PlayerManager::Instance();
    ASSERT_NE(player, nullptr);
    auto* world = Voxel::VoxelEnvironment::Instance();
    // The world has to stand still, as the two pictures are taken one after the other and are
    // compared pixel by pixel.
    ASSERT_TRUE(Until([&] { return _tutorial->OnInitialized() && player->OnGround() && world->World().StreamingIdle(); }));
    ExpectHoles("tutorial_1_move", 1);

    Drag(150.0f, 600.0f, 230.0f, 560.0f);
    ASSERT_TRUE(Until([&] { return _tutorial->FrameListenerCount() == 1; }));
    ExpectHoles("tutorial_2_look", 1);

    Drag(700.0f, 360.0f, 760.0f, 360.0f);
    // A listener on the place event shows that the tutorial is now waiting for a block to be
    // placed.
    ASSERT_TRUE(Until([&] { return !player->EventOnPlaceBlock.Empty(); }));
    // The player has moved and the view has turned, so chunk streaming is waited out again.
    ASSERT_TRUE(Until([&] { return world->World().StreamingIdle(); }));
    ExpectHoles("tutorial_3_place", 1);

    Tap(MarkerOnScreen());
    ASSERT_TRUE(Until([&] { return _tutorial->CurrentTutorial() == 8; }));
    ExpectHoles("tutorial_4_switch", 1);

    const auto* canvas = _tutorial->_changeModeHit->GetGameObject().GetComponentInParent<Engine::Canvas>();
    // The tap position comes from the button's own bounds, so a change of layout does not break
    // the test.
    Tap(_tutorial->_changeModeHit->GetComponent<Engine::RectTransform>()->WindowBounds(*canvas).Center());
    ASSERT_TRUE(Until([&] { return !player->EventOnHitBlock.Empty(); }));
    ExpectHoles("tutorial_5_hit", 1);

    Frames(20);
    Tap(MarkerOnScreen());
    ASSERT_TRUE(Until([&] { return _tutorial->CurrentTutorial() == 11; }));
    Frames(30);
    // Taken for the picture alone: the holes are not checked at this step.
    Shoot("tutorial_6_reward");
    EXPECT_TRUE(_tutorial->_exitTutorial->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace Brickvale
