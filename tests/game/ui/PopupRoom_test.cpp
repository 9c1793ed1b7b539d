/*
 * Opens the popups that have a "Room" descendant in a real game world at several window shapes and
 * checks that their frames fit between the HUD row and the ad banner. The areas to keep clear are
 * measured once per world, from the HUD and the banner. Each popup is then pushed from home, given
 * time to finish its entrance, and its parts are compared with those areas in window coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/HouseAdScreen.h"
#include "game/ui/NotEnoughCoin.h"
#include "game/ui/PlayerHud.h"
#include "tests/game/ui/PopupWorld.h"

namespace Brickvale {
namespace {
using Testing::PopupWorld;

struct Shape {
    int width, height;
    const char* label;
};

// The object must carry a RectTransform under a canvas, as neither pointer is checked.
Engine::Rect2D WindowRect(const Engine::GameObject& object) {
    const auto* rect = object.GetComponent<Engine::RectTransform>();
    return rect->WindowBounds(*rect->RootCanvas());
}

// The overlap on an axis is the smaller far edge minus the larger near edge, negative when the two
// are apart. Spans 0..100 and 99.6..200 give 0.4, which counts as touching, not overlapping.
bool Overlap(const Engine::Rect2D& a, const Engine::Rect2D& b) {
    const float dx = std::min(a.Max().x, b.Max().x) - std::max(a.Min.x, b.Min.x);
    const float dy = std::min(a.Max().y, b.Max().y) - std::max(a.Min.y, b.Min.y);
    return dx > 0.5f && dy > 0.5f;
}

class PopupRoomTest : public ::testing::TestWithParam<Shape> {};

// The HUD's top row draws over popups, and the banner sits at the bottom:
// every popup's panel, ribbon and close button stay clear of both and on screen.
TEST_P(PopupRoomTest, EveryPopupStaysClearOfTheHudRowAndTheBanner) {
    const Shape shape = GetParam();
    PopupWorld world(5000.0f, 50.0f, false, std::nullopt, 1, {shape.width, shape.height});
    const Engine::GameObject& hud = world.Screen<PlayerHud>().GetGameObject();
    std::vector<std::pair<const char*, Engine::Rect2D>> keepClear;
    for (const char* part : {"PlayerCard", "GoldButton", "GemButton"}) {
        const Engine::GameObject* object = hud.FindDescendant(part);
        ASSERT_NE(object, nullptr) << part;
        keepClear.emplace_back(part, WindowRect(*object));
    }
    // The banner lives in the persistent scene, which world.Screen() does not search.
    const auto* ads = world.Game->Runtime().Scenes().PersistentScene().FindObjectOfType<HouseAdScreen>(true);
    ASSERT_NE(ads, nullptr);
    const Engine::GameObject* banner = ads->GetGameObject().FindDescendant("Banner");
    ASSERT_NE(banner, nullptr);
    keepClear.emplace_back("Banner", WindowRect(*banner));
    const Engine::Rect2D screen{{0.0f, 0.0f}, {static_cast<float>(shape.width), static_cast<float>(shape.height)}};

    int framed = 0;
    for (UIStack* popup : world.UI->_prefabUIStack) {
        const Engine::GameObject& root = popup->GetGameObject();
        if (popup->ID() == 0 || !root.FindDescendant("Room")) continue;
        world.OpenFromHome(*popup, 1.0f);  // past the pop-in
        ++framed;
        for (const char* part : {"Edge", "Ribbon", "Close"}) {
            const Engine::GameObject* object = root.FindDescendant(part);
            ASSERT_NE(object, nullptr) << root.Name() << " " << part;
            const Engine::Rect2D at = WindowRect(*object);
            EXPECT_TRUE(screen.Contains(at.Min) && screen.Contains(at.Max())) << root.Name() << " " << part;
            for (const auto& [name, clear] : keepClear)
                EXPECT_FALSE(Overlap(at, clear)) << root.Name() << " " << part << " covers " << name;
        }
    }
    // Without this count, a renamed "Room" would skip the popups and let the test pass with
    // nothing measured.
    EXPECT_GE(framed, 10);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PopupRoomTest,
                         ::testing::Values(Shape{1280, 720, "16x9"}, Shape{960, 720, "4x3"}, Shape{2560, 1080, "21x9"},
                                           Shape{2340, 1080, "19x9"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace Brickvale
