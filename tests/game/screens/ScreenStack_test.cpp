#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStyle.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {

// A screen that writes every hook into a shared journal, with the active
// state of itself and its first related screen at that moment.
class JournalScreen : public UIStack {
public:
    // Borrowed from the fixture and dereferenced without a check, so it must be set before any
    // hook can run. The fixture does this while the canvas is still inactive.
    std::vector<std::string>* Journal = nullptr;
    std::string Name;
    std::function<void()> OnHide;
    // Counts enable hooks apart from the journal, so it survives a journal.clear() in the middle
    // of a test.
    int Enables = 0;

    void OnChangeEnable() override {
        ++Enables;
        Write("enable");
    }
    void OnChangeDisable() override {
        Write("disable");
        if (OnHide) OnHide();
    }

private:
    // The state is read inside the hook, which is how the journal tells a hook that runs before
    // the switch from one that runs after it. The related suffix appears just for screens with
    // RelatedUI, here A alone, giving lines such as "A.enable active related-off".
    void Write(const char* hook) {
        std::string line = Name + "." + hook + (GetGameObject().ActiveSelf() ? " active" : " inactive");
        if (!RelatedUI.empty()) line += RelatedUI[0]->GetGameObject().ActiveSelf() ? " related-on" : " related-off";
        Journal->push_back(line);
    }
};

// The real manager in a headless scene, with four screens (home, A, B, C)
// and a HUD strip related to A.
class ScreenStack : public ::testing::Test {
protected:
    ScreenStack() : harness("GameScene") {
        Engine::Scene& scene = harness.Scene();
        Engine::GameObject& root = scene.CreateObject("Canvas");
        root.SetActive(false);  // wired first, woken below like a loaded scene
        for (const char* name : {"Home", "A", "B", "C", "HUD"}) {
            Engine::GameObject& o = scene.CreateObject(name, &root);
            o.SetActive(false);
            auto& s = o.AddComponent<JournalScreen>();
            s.Journal = &journal;
            s.Name = name;
            screens.push_back(&s);
        }
        // Index 4 is the HUD. It sits in screens so tests can look at it, but it is left out of
        // the manager's list below, which makes 4 an unregistered id.
        screens[1]->RelatedUI = {screens[4]};
        screens[1]->TrackingFromUIStack = Analytics::FROM::_building_shop;
        screens[2]->TrackingFromUIStack = Analytics::FROM::_level_up;
        screens[2]->PopupNameUIStack = Analytics::POP_UP_NAME::_level_up;
        manager = &root.AddComponent<UIManager>();
        // The position in this list becomes the screen's ID, so ids 0 to 3 mean Home, A, B and C
        // both here and in Expect.
        manager->_prefabUIStack = {screens[0], screens[1], screens[2], screens[3]};
        root.SetActive(true);
    }

    // Runs past the two-second delay of the home screen, then drops the hooks that its arrival
    // wrote. Afterwards the stack is {Home} and the journal holds just what the test causes.
    void Settle() {
        harness.Seconds(2.1f);
        journal.clear();
    }
    // Turns ids into the base-class pointers that Stack() holds, bottom first, so the last id is
    // the expected top.
    std::vector<UIStack*> Expect(std::initializer_list<int> ids) const {
        std::vector<UIStack*> out;
        for (int i : ids) out.push_back(screens[static_cast<std::size_t>(i)]);
        return out;
    }

    Testing::Harness harness;
    std::vector<std::string> journal;
    std::vector<JournalScreen*> screens;
    UIManager* manager = nullptr;
};

TEST_F(ScreenStack, HomeScreenAppearsTwoSecondsAfterRegistration) {
    EXPECT_TRUE(manager->StackExists());
    EXPECT_EQ(screens[2]->ID(), 2);
    // 1.9 s is just short of the delay and the next 0.2 s carries the clock to 2.1 s, which
    // brackets the two seconds from both sides.
    harness.Seconds(1.9f);
    EXPECT_TRUE(manager->Stack().empty());
    harness.Seconds(0.2f);
    EXPECT_EQ(manager->Stack(), Expect({0}));
    EXPECT_TRUE(screens[0]->GetGameObject().ActiveSelf());
    // The counter restarts from 1000 frames, not 0.
    EXPECT_EQ(manager->FpsFrames(), 1000);
    EXPECT_FLOAT_EQ(manager->FpsTimeleft(), 0.5f);
}

TEST_F(ScreenStack, PushingTheTopAgainChangesNothing) {
    Settle();
    manager->PushUIToStack(0);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(manager->Stack(), Expect({0}));
}

TEST_F(ScreenStack, PushAndPopRunHooksInTheirOrders) {
    Settle();
    manager->PushUIToStack(1);
    // On a push the old top hears its disable hook while it is still active. The new screen is
    // switched on before its own hook, but its related HUD follows only after the hook, hence
    // related-off here and an active HUD on the next line.
    EXPECT_EQ(journal, (std::vector<std::string>{"Home.disable active", "A.enable active related-off"}));
    EXPECT_TRUE(screens[4]->GetGameObject().ActiveSelf());
    journal.clear();

    manager->PushUIToStack(2);
    // The hook runs before the screen and its related HUD go.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.disable active related-on", "B.enable active"}));
    EXPECT_FALSE(screens[4]->GetGameObject().ActiveSelf());
    journal.clear();

    EXPECT_EQ(manager->PopUIToStack(), screens[2]);
    // A pop switches the screen off before its disable hook, the reverse of a push. A is then
    // enabled again with its HUD still off, as when it was first pushed.
    EXPECT_EQ(journal, (std::vector<std::string>{"B.disable inactive", "A.enable active related-off"}));
    EXPECT_TRUE(screens[1]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screens[4]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screens[2]->GetGameObject().ActiveSelf());
    EXPECT_EQ(manager->Stack(), Expect({0, 1}));
}

TEST_F(ScreenStack, GoHomeFromThreeDeepHooksOnlyTheTopAndHome) {
    Settle();
    manager->PushUIToStack(1);
    manager->PushUIToStack(2);
    manager->PushUIToStack(3);
    journal.clear();
    manager->GoHome();
    // A and B were already disabled when they were covered, so they get no second hook. C, the
    // top, is switched off before its hook runs, as in a pop.
    EXPECT_EQ(journal, (std::vector<std::string>{"C.disable inactive", "Home.enable active"}));
    EXPECT_EQ(manager->Stack(), Expect({0}));
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(screens[static_cast<std::size_t>(i)]->GetGameObject().ActiveSelf()) << i;
}

TEST_F(ScreenStack, TrackingGettersReadTheTopAndTheScreenBeneath) {
    Settle();
    // With home alone on the stack there is no screen beneath the top, and the getter answers NONE
    // instead of reading past the bottom.
    EXPECT_EQ(manager->GetTrackingFromUIStackPrevious(), Analytics::FROM::NONE);
    manager->PushUIToStack(1);
    manager->PushUIToStack(2);
    EXPECT_EQ(manager->GetTrackingFromUIStack(), Analytics::FROM::_level_up);
    EXPECT_EQ(manager->GetTrackingFromUIStackPrevious(), Analytics::FROM::_building_shop);
    EXPECT_EQ(manager->GetPopupNameUIStack(), Analytics::POP_UP_NAME::_level_up);
}

TEST_F(ScreenStack, RefusalsLogTheirMessagesAndLeaveTheStack) {
    Testing::LogCapture log;
    // The home screen has not arrived yet, so the stack is empty and both calls are refused with
    // the same message, which makes the count two.
    manager->PopUIToStack();
    manager->GoHome();
    EXPECT_EQ(log.Count("Not have UI in stack"), 2u);
    Settle();
    // 4 is one past the last registered id and -1 is below the first, so both ends of the range
    // check are covered.
    manager->PushUIToStack(4);
    manager->PushUIToStack(-1);
    EXPECT_EQ(log.Count("UI not been registered"), 2u);
    EXPECT_EQ(manager->Stack(), Expect({0}));
    EXPECT_TRUE(journal.empty());
}

// Popping B takes it off the stack and hides it, then its hook pushes C. At that moment A is the
// top but has not been shown again, so it is disabled while inactive. The push enables C, and when
// the pop resumes it enables whatever is now on top, which is C again. A never gets an enable
// hook.
TEST_F(ScreenStack, HideHookThatPushesDuringAPopShowsTheNewScreenTwice) {
    Settle();
    // B stands for the building-completed popup, C for the rating panel.
    manager->PushUIToStack(1);
    manager->PushUIToStack(2);
    journal.clear();
    // The lambda keeps its own armed flag, hence mutable, so just the first hide of B pushes C.
    screens[2]->OnHide = [this, armed = true]() mutable {
        if (armed) manager->PushUIToStack(3);
        armed = false;
    };
    manager->PopUIToStack();
    EXPECT_EQ(manager->Stack(), Expect({0, 1, 3}));
    EXPECT_EQ(journal, (std::vector<std::string>{"B.disable inactive", "A.disable inactive related-off",
                                                 "C.enable active", "C.enable active"}));
    EXPECT_EQ(screens[3]->Enables, 2);
    EXPECT_FALSE(screens[1]->GetGameObject().ActiveSelf());
}

TEST_F(ScreenStack, FrameCounterRunsOnlyWhileItsLabelIsEnabled) {
    Engine::Scene& scene = harness.Scene();
    // The world's environment, left asleep: the counter only asks for its input controller.
    Engine::GameObject& world = scene.CreateObject("Environment");
    world.SetActive(false);
    auto& env = world.AddComponent<Voxel::VoxelEnvironment>();
    env.input = &scene.CreateObject("Input").AddComponent<Voxel::VoxelInputController>();
    Engine::GameObject& label = scene.CreateObject("FPS");
    auto& text = label.AddComponent<Engine::Text>();
    manager->_fpsText = &text;
    manager->Environment = &env;
    Settle();
    harness.Seconds(0.55f);
    // First reading: about 33 frames of 60 fps over 1033 frames: low, yellow.
    EXPECT_LT(std::stoi(text.GetText()), 30);
    EXPECT_EQ(text.Color, glm::vec4(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
    // Each wait of 0.55 s is a little longer than the counter's half-second window, so a new
    // reading has been written by the time the text is parsed.
    harness.Seconds(0.55f);
    EXPECT_NEAR(std::stoi(text.GetText()), 60, 1);
    EXPECT_EQ(text.Color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));

    text.SetEnabled(false);
    // Both counters are compared because either one moving during the 20 frames would mean the
    // counter still ran behind a disabled label.
    const int frames = manager->FpsFrames();
    const float left = manager->FpsTimeleft();
    harness.Frames(20);
    EXPECT_EQ(manager->FpsFrames(), frames);
    EXPECT_FLOAT_EQ(manager->FpsTimeleft(), left);
}

TEST_F(ScreenStack, LoadingPanelHookClampsProgressAndKeepsTextWhenHidden) {
    Engine::Scene& scene = harness.Scene();
    Engine::GameObject& panel = scene.CreateObject("InitPanel", &manager->GetGameObject());
    auto& bar = scene.CreateObject("Box", &panel).AddComponent<Engine::Slider>();
    auto& status = scene.CreateObject("StatusText", &panel).AddComponent<Engine::Text>();

    // The test hands no reference to the manager, so the panel and its parts have to be found from
    // the objects under it. A progress of 2.5 is clamped to 1.
    manager->ToggleInitializationPanel(true, "生成世界", 2.5f);
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
    EXPECT_EQ(status.GetText(), "生成世界");
    EXPECT_TRUE(panel.ActiveSelf());

    // Hiding still writes the progress, 0.25, but leaves the last status text in place.
    manager->ToggleInitializationPanel(false, "ignored", 0.25f);
    EXPECT_FLOAT_EQ(bar.Value(), 0.25f);
    EXPECT_EQ(status.GetText(), "生成世界");
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(ScreenStack, LoadingPanelOfTheSharedLookIsFoundByItsNames) {
    UIStyle::CreateInitPanel(harness.Scene(), manager->GetGameObject());
    // Looks the references up again, since the panel was built after the manager had woken. The
    // assertions that follow stop the test before a missing part is dereferenced.
    manager->CheckReferences();
    ASSERT_NE(manager->_initPanel, nullptr);
    ASSERT_NE(manager->_initProgress, nullptr);
    ASSERT_NE(manager->_initText, nullptr);
    manager->ToggleInitializationPanel(true, "Initializing...", 0.4f);
    EXPECT_TRUE(manager->_initPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(manager->_initProgress->Value(), 0.4f);
    EXPECT_EQ(manager->_initText->GetText(), "Initializing...");
    manager->ToggleInitializationPanel(false);
    EXPECT_FALSE(manager->_initPanel->ActiveSelf());
}

}  // namespace
}  // namespace Brickvale
