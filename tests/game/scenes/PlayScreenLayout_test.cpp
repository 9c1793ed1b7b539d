#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/InsetView.h"
#include "game/input/DualTouchController.h"
#include "game/screens/UIReport.h"
#include "game/ui/InventoryManager.h"
#include "tests/game/scenes/PlayWorld.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {
using Testing::PlayWorld;

struct Widget {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
};

// The interactive widgets the report lists now.
std::vector<Widget> ReportedWidgets(Engine::Runtime& runtime) {
    std::vector<Widget> widgets;
    const nlohmann::ordered_json ui = UIReport::Describe(runtime);
    for (const auto& w : ui["widgets"]) {
        const auto& r = w["rect"];
        widgets.push_back({w["name"].get<std::string>(), r[0].get<float>(), r[1].get<float>(), r[2].get<float>(),
                           r[3].get<float>()});
    }
    return widgets;
}

// Every pair whose rects share more than a hairline.
std::vector<std::string> Overlaps(const std::vector<Widget>& widgets) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < widgets.size(); ++i)
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            const Widget& a = widgets[i];
            const Widget& b = widgets[j];
            const float dx = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
            const float dy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
            if (dx > 0.5f && dy > 0.5f) found.push_back(a.name + " / " + b.name);
        }
    return found;
}

// Opening the inventory may show a full-screen advertisement over
// everything; it is its own screen, not part of the play screen's layout.
bool AdvertisementWidget(const Widget& w) { return w.name == "Card" || w.name == "Play" || w.name == "Close"; }

struct ScreenSize {
    int width, height;
    const char* shape;
};

// From the smallest to the largest phone, 4:3 to 21:9.
const ScreenSize Sizes[] = {
    {960, 540, "16:9"},   {960, 720, "4:3"},     {1260, 540, "21:9"},   {1280, 720, "16:9"},   {1920, 1440, "4:3"},
    {2340, 1080, "19.5:9"}, {2560, 1080, "21:9"}, {2960, 1269, "21:9"}, {2960, 1440, "18.5:9"},
};

// The first-person hands' place on screen, as a widget for the overlap check.
Widget HandsOf(const PlayWorld& play) {
    const auto* inset = play.Player->_modelFirstPerson->GetComponent<Engine::InsetModelView>();
    if (!inset) return {"Hands"};
    return {"Hands", inset->View.Min.x, inset->View.Min.y, inset->View.Size.x, inset->View.Size.y};
}

// The hands are whole on screen and big enough to see.
void ExpectHandsInProportion(const Widget& hands, const ScreenSize& size, const char* state) {
    EXPECT_GE(hands.x, 0.0f) << state << " " << size.width << "x" << size.height;
    EXPECT_LE(hands.x + hands.w, static_cast<float>(size.width) + 0.5f) << state << " " << size.width << "x" << size.height;
    EXPECT_LE(hands.y + hands.h, static_cast<float>(size.height) + 0.5f) << state << " " << size.width << "x" << size.height;
    EXPECT_GT(hands.h, 0.15f * static_cast<float>(size.height)) << state << " " << size.width << "x" << size.height;
    EXPECT_LE(hands.h, 0.45f * static_cast<float>(size.height) + 0.5f) << state << " " << size.width << "x" << size.height;
}

// No two of the play screen's buttons overlap at any size, walking, flying
// or with the inventory open; the inventory's full-screen backdrop (a tap
// outside the panel closes it) lies under its panel by design. The
// first-person hands, walking or flying, cover no button either.
TEST(PlayScreenLayout, NoTwoButtonsOverlapAtAnySize) {
    Testing::TempDir dir;
    PlayWorld::SeedReturningPlayer(dir.Path());
    PlayWorld play(dir.Path(), true);
    ASSERT_TRUE(play.Ready);
    auto* touch = dynamic_cast<DualTouchController*>(play.Input);
    ASSERT_NE(touch, nullptr);
    Testing::Harness& game = *play.Game;

    const auto check = [&](const char* state, bool withHands) {
        for (const ScreenSize& size : Sizes) {
            game.Resize(size.width, size.height);
            game.Frames(3);
            std::vector<Widget> widgets = ReportedWidgets(game.Runtime());
            std::erase_if(widgets, [](const Widget& w) { return w.name == "Backdrop" || AdvertisementWidget(w); });
            EXPECT_GE(widgets.size(), 5u) << state << " " << size.width << "x" << size.height;
            if (withHands) {
                widgets.push_back(HandsOf(play));
                ExpectHandsInProportion(widgets.back(), size, state);
            }
            const std::vector<std::string> overlaps = Overlaps(widgets);
            std::ostringstream list;
            for (const std::string& pair : overlaps) list << "\n  " << pair;
            EXPECT_TRUE(overlaps.empty()) << state << " at " << size.width << "x" << size.height << " (" << size.shape
                                          << "):" << list.str();
        }
    };

    check("walking", true);
    play.Player->ToggleFly();
    game.Frames(60);  // the fly buttons grow in
    ASSERT_TRUE(touch->_joystickFly->ActiveInHierarchy());
    check("flying", true);
    play.Player->ToggleFly();
    game.Frames(60);

    touch->ToggleInventory();
    game.Frames(30);
    ASSERT_NE(dynamic_cast<InventoryManager*>(play.UI->Top()), nullptr);
    check("inventory open", false);
}

// With the keyboard and mouse there are no touch controls: the hands stand
// right of the toolbar, clear of it and of the side buttons, at every size.
TEST(PlayScreenLayout, TheHandsStayClearOfTheToolbarWithKeyboardAndMouse) {
    Testing::TempDir dir;
    PlayWorld::SeedReturningPlayer(dir.Path());
    PlayWorld play(dir.Path(), false);
    ASSERT_TRUE(play.Ready);
    Testing::Harness& game = *play.Game;
    for (const ScreenSize& size : Sizes) {
        game.Resize(size.width, size.height);
        game.Frames(3);
        std::vector<Widget> widgets = ReportedWidgets(game.Runtime());
        EXPECT_TRUE(std::any_of(widgets.begin(), widgets.end(), [](const Widget& w) { return w.name == "PlaceHolder3"; }));
        widgets.push_back(HandsOf(play));
        ExpectHandsInProportion(widgets.back(), size, "keyboard");
        std::ostringstream list;
        for (const std::string& pair : Overlaps(widgets)) list << "\n  " << pair;
        EXPECT_TRUE(list.str().empty()) << size.width << "x" << size.height << " (" << size.shape << "):" << list.str();
    }
}

}  // namespace
}  // namespace Brickvale
