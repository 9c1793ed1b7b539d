/*
 * Checks that a player cannot get stuck on a screen. One test explores outward from home by
 * tapping the widgets in the UI report, and another pushes the known popups one by one. A screen
 * passes when tapping some visible widget makes the stack shorter, and on a keyboard the second
 * test also requires Escape to work. Since a tap can change anything, a screen is reached anew
 * from home before each try. The last test checks that an open popup keeps input from the world
 * behind it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "game/ui/NotEnoughCoin.h"
#include "game/screens/UIReport.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "tests/game/ui/PopupWorld.h"

namespace Brickvale {
namespace {
using Testing::PopupWorld;

// A copy of the name and window position, so it stays usable after the screen it came from has
// changed or closed.
struct Widget {
    std::string Name;
    glm::vec2 Centre;
};

// Leaves the world for the menu: a way out of the scene, not a screen to explore.
bool LeavesTheScene(const std::string& widget) { return widget == "_home"; }

struct Scheme {
    const char* label;
    bool touch;
};

// Walks the screens a player can reach and checks that each one pushed can
// be left again by a control the report shows (and by Escape on a keyboard).
class WayBack : public ::testing::TestWithParam<Scheme> {
protected:
    WayBack() : world(5000.0f, 50.0f, GetParam().touch) {}

    // A snapshot of the widgets on screen at this moment. A rect of {10, 20, 100, 40} gives the
    // centre (60, 40).
    std::vector<Widget> Visible() {
        std::vector<Widget> out;
        const auto ui = UIReport::Describe(world.Game->Runtime());
        for (const auto& w : ui["widgets"]) {
            const auto& r = w["rect"];
            out.push_back({w["name"].get<std::string>(), {r[0].get<float>() + r[2].get<float>() * 0.5f,
                                                          r[1].get<float>() + r[3].get<float>() * 0.5f}});
        }
        return out;
    }
    void Tap(glm::vec2 at) {
        if (GetParam().touch) {
            world.Game->Tap(at.x, at.y);
        } else {
            world.Game->Click(at.x, at.y);
        }
    }
    // Lets a tap play out: a closing popup leaves, an ad is closed unwatched.
    void Settle() {
        world.Game->Seconds(0.3f);
        world.SkipAnyAd();
        world.Game->Seconds(0.2f);
    }
    // Back at home, then the same taps again.
    void Reach(const std::vector<glm::vec2>& path) {
        // A path is a list of positions, not names, so replaying it works only while the screens
        // lay out the same way each time. An empty path means home.
        if (world.UI->Stack().size() > 1) world.UI->GoHome();
        world.Game->Frames(2);
        for (glm::vec2 at : path) {
            // Repeated for each tap, since an ad falling due on the way would take the next tap.
            world.NoInterstitial();
            Tap(at);
            Settle();
        }
    }
    std::size_t Depth() { return world.UI->Stack().size(); }
    std::string Top() { return world.ScreenNames().back(); }
    // Waits a few seconds for the stack to shrink (the level-up popup leaves after its coins).
    bool ShrinksFrom(std::size_t depth) {
        // Waits for at most 240 frames and returns at once if the stack is already shorter.
        for (int i = 0; i < 4 * 60; ++i) {
            if (Depth() < depth) return true;
            world.Game->Frames(1);
        }
        return false;
    }
    // Tries the visible widgets in turn until one closes the screen, replaying the path before
    // each because the last try may have opened something else.
    bool CanLeave(const std::vector<glm::vec2>& path) {
        Reach(path);
        const std::size_t depth = Depth();
        for (const Widget& w : Visible()) {
            if (LeavesTheScene(w.Name)) continue;
            Reach(path);
            // The replay ended at a different depth, so a shorter stack would no longer prove
            // anything about this screen.
            if (Depth() != depth) return false;
            Tap(w.Centre);
            Settle();
            if (ShrinksFrom(depth)) return true;
        }
        return false;
    }
    // Goes depth first, with levels as the limit. A start value of 2 tries the widgets of home and
    // then those of the screens it opened. The seen set is shared by the whole recursion.
    void Explore(const std::vector<glm::vec2>& path, int levels, std::set<std::string>& seen) {
        Reach(path);
        const std::size_t depth = Depth();
        const std::vector<Widget> widgets = Visible();
        for (const Widget& w : widgets) {
            if (LeavesTheScene(w.Name)) continue;
            Reach(path);
            Tap(w.Centre);
            Settle();
            // Only a tap that makes the stack deeper has opened a screen.
            if (Depth() <= depth) continue;
            const std::string screen = Top();
            std::vector<glm::vec2> next = path;
            next.push_back(w.Centre);
            // A name already in the set is skipped, so screens that open one another do not cause
            // repeated work.
            if (!seen.insert(screen).second) continue;
            EXPECT_TRUE(CanLeave(next)) << screen << " (opened by " << w.Name << ") has no visible way back";
            if (levels > 1) Explore(next, levels - 1, seen);
        }
    }

    PopupWorld world;
};

// The names checked below guard against an exploration that finds little and so passes without
// testing much.
TEST_P(WayBack, EveryScreenReachedFromHomeHasAVisibleWayBack) {
    std::set<std::string> seen;
    Explore({}, 2, seen);
    EXPECT_TRUE(seen.count("CoinShop")) << "the HUD opens the coin shop";
    EXPECT_TRUE(seen.count("MissionUIStack")) << "the play screen opens the missions";
    EXPECT_TRUE(seen.count("OnlineGiftUI")) << "the play screen opens the online gift";
    EXPECT_TRUE(seen.count("NotEnoughCoin") || seen.count("InventoryManager"));
    for (const char* panel : {"SettingPanel", "MiniMap", "Guild"})
        EXPECT_TRUE(seen.count(panel)) << "the play screen opens " << panel;
}

// Also covers popups that the two-level walk from home may not reach. With home below it, an open
// popup makes a depth of 2, so ShrinksFrom(2) means back at home.
TEST_P(WayBack, EveryPopupTheGameCanPushHasAVisibleWayBackAndEscapeCloses) {
    for (UIStack* screen : world.UI->_prefabUIStack) {
        if (screen->ID() == 0) continue;
        const std::string name = screen->GetGameObject().Name();
        // Goes home before pushing, which undoes whatever the previous try left open.
        auto open = [&] { world.OpenFromHome(*screen, 0.3f); };
        open();
        bool left = false;
        for (const Widget& w : Visible()) {
            if (LeavesTheScene(w.Name)) continue;
            open();
            Tap(w.Centre);
            Settle();
            if (ShrinksFrom(2)) {
                left = true;
                break;
            }
        }
        EXPECT_TRUE(left) << name << " has no visible way back";
        if (GetParam().touch) continue;
        open();
        world.Game->PressKey(Engine::Key::Escape);
        EXPECT_TRUE(ShrinksFrom(2)) << "Escape leaves " << name;
    }
}

// Holding W for a second must leave the character in place while the popup is up. Height is left
// out of the distance, and 0.05 allows for small drift.
TEST_P(WayBack, APopupKeepsTheWorldFromHearingInput) {
    auto& shortfall = world.Screen<NotEnoughCoin>();
    const glm::vec3 before = Voxel::VoxelEnvironment::Instance()->characterController->GetGameObject().GetTransform().Position();
    world.Push(shortfall);
    world.Game->KeyDown(Engine::Key::W);
    world.Game->Seconds(1.0f);
    world.Game->KeyUp(Engine::Key::W);
    const glm::vec3 after = Voxel::VoxelEnvironment::Instance()->characterController->GetGameObject().GetTransform().Position();
    EXPECT_NEAR(glm::distance(glm::vec2(before.x, before.z), glm::vec2(after.x, after.z)), 0.0f, 0.05f);
    // A tap on the dim beside the panel does not reach the world either.
    const std::size_t events = world.Events("force_popup").size();
    // In the default 1280x720 window this is near the left edge at half height. A popup opened by
    // the tap would show as one more event.
    Tap({40.0f, 360.0f});
    world.Game->Frames(2);
    EXPECT_EQ(world.Events("force_popup").size(), events);
}

// Gives each test a touch run and a keyboard run, and the Escape checks happen only in the second.
INSTANTIATE_TEST_SUITE_P(Schemes, WayBack, ::testing::Values(Scheme{"touch", true}, Scheme{"keyboard", false}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace Brickvale
