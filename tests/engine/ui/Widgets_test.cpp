#include <gtest/gtest.h>

#include "engine/ui/HighlightOverlay.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "tests/engine/ui/UITestScene.h"

namespace Engine::Testing {
namespace {

TEST(Canvas, ScalerAndPointConversionRoundTrip) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1920, 1080, 0.5f, 1.0f},
        {960, 540, 0.5f, 0.5f},
        {2400, 1080, 0.0f, 1.25f},  // match width on a wide phone
        {2400, 1080, 1.0f, 1.0f},   // match height
    };
    for (const Case& c : cases) {
        Brickvale::Testing::HarnessOptions options;
        options.Width = c.width;
        options.Height = c.height;
        Brickvale::Testing::Harness game("GameScene", options);
        GameObject& o = game.Scene().CreateObject("Canvas");
        auto& canvas = o.AddComponent<Canvas>();
        canvas.MatchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height << " " << c.match;
        const glm::vec2 window{100.0f, 200.0f};
        const glm::vec2 p = canvas.WindowToCanvas(window);
        EXPECT_NEAR(p.y, (static_cast<float>(c.height) - 200.0f) / c.scale, 1e-3f);
        const glm::vec2 back = canvas.CanvasToWindow(p);
        EXPECT_NEAR(back.x, window.x, 1e-3f);
        EXPECT_NEAR(back.y, window.y, 1e-3f);
    }
}

TEST(RectTransforms, AnchorsPivotScaleAndRotationPlaceTheRectangle) {
    UITestScene ui;
    RectTransform& panel = ui.Rect("Panel", {640, 360}, {400, 200});
    GameObject& child = ui.game.Scene().CreateObject("Corner", &panel.GetGameObject());
    auto& corner = child.AddComponent<RectTransform>();
    corner.AnchorMin = corner.AnchorMax = {1, 1};  // top right of the panel
    corner.Pivot = {1, 1};
    corner.SizeDelta = {50, 50};
    glm::vec2 c[4];
    corner.CanvasCorners(c);
    EXPECT_NEAR(c[2].x, 840.0f, 1e-3f);  // panel right edge
    EXPECT_NEAR(c[2].y, 460.0f, 1e-3f);  // panel top edge in canvas space
    EXPECT_NEAR(c[0].x, 790.0f, 1e-3f);

    panel.GetTransform().SetLocalScale(glm::vec3(2.0f));
    corner.CanvasCorners(c);
    EXPECT_NEAR(c[2].x, 1040.0f, 1e-3f);
    panel.GetTransform().SetLocalScale(glm::vec3(1.0f));
    panel.GetTransform().SetLocalEulerAngles({0, 0, 90});
    corner.CanvasCorners(c);
    // Turned a quarter counter-clockwise about the panel's centre.
    EXPECT_NEAR(c[2].x, 640.0f - 100.0f, 1e-2f);
    EXPECT_NEAR(c[2].y, 360.0f + 200.0f, 1e-2f);
    // Stretch fills the parent inside the margins.
    corner.Stretch({10, 20, 30, 40});
    EXPECT_NEAR(corner.Size().x, 360.0f, 1e-3f);
    EXPECT_NEAR(corner.Size().y, 140.0f, 1e-3f);
}

TEST(Sliders, ValuesClampToTheirRangeAndDragSetsThem) {
    UITestScene ui;
    RectTransform& track = ui.Rect("Slider", {640, 360}, {400, 40});
    track.GetGameObject().AddComponent<Image>();
    auto& slider = track.GetGameObject().AddComponent<Slider>();
    std::vector<float> changes;
    slider.OnValueChanged.AddListener([&](float v) { changes.push_back(v); });
    struct Case {
        float min, max;
        bool whole;
        float given, expected;
    };
    const Case cases[] = {{0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2.5f, 1.0f},  {0, 1, false, -3.0f, 0.0f},
                          {1, 5, true, 3.4f, 3.0f},    {1, 5, true, 9.0f, 5.0f},    {0, 100, false, 50.0f, 50.0f}};
    for (const Case& c : cases) {
        slider.MinValue = c.min;
        slider.MaxValue = c.max;
        slider.WholeNumbers = c.whole;
        slider.SetValue(c.given);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected) << c.given;
    }
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);

    slider.MinValue = 0;
    slider.MaxValue = 1;
    slider.WholeNumbers = false;
    ui.game.Frames(1);
    ui.game.Drag(0, 540, 360, 740, 360, 5);  // from a quarter to three quarters
    EXPECT_NEAR(slider.Value(), 0.75f, 0.01f);
    slider.Interactable = false;
    ui.game.Tap(460, 360);
    EXPECT_NEAR(slider.Value(), 0.75f, 0.01f);
}

TEST(InputFields, TapFocusesTypingAppendsAndTheLimitHolds) {
    UITestScene ui;
    RectTransform& box = ui.Rect("Name", {640, 360}, {500, 80});
    box.GetGameObject().AddComponent<Image>();
    GameObject& label = ui.game.Scene().CreateObject("Text", &box.GetGameObject());
    label.AddComponent<RectTransform>().Stretch();
    auto& text = label.AddComponent<Text>();
    auto& field = box.GetGameObject().AddComponent<InputField>();
    field.TextComponent = &text;
    field.CharacterLimit = 5;
    std::string ended;
    field.OnEndEdit.AddListener([&](const std::string& s) { ended = s; });
    ui.game.Frames(1);

    ui.game.Text("ignored");  // not focused yet
    ui.game.Frames(1);
    EXPECT_EQ(field.GetText(), "");
    ui.game.Tap(640, 360);
    EXPECT_TRUE(field.IsFocused());
    ui.game.Text("小明");
    ui.game.Frames(1);
    ui.game.Text("abcdef");
    ui.game.Frames(1);
    EXPECT_EQ(field.GetText(), "小明abc");
    EXPECT_EQ(text.GetText(), "小明abc");
    ui.game.PressKey(Key::Backspace);
    EXPECT_EQ(field.GetText(), "小明ab");
    ui.game.PressKey(Key::Enter);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, "小明ab");
}

TEST(HighlightOverlays, HolesLetTapsThroughAndNeedSetDirty) {
    UITestScene ui;
    int targetClicks = 0;
    Button& target = ui.MakeButton("Target", {300, 300}, {120, 80});
    target.OnClick.AddListener([&] { ++targetClicks; });
    RectTransform& full = ui.Rect("Overlay", {640, 360}, {0, 0});
    full.Stretch();
    auto& overlay = full.GetGameObject().AddComponent<HighlightOverlay>();
    auto& marker = target.GetGameObject().AddComponent<HighlightMarker>();
    marker.Overlay = &overlay;
    ui.game.Frames(1);

    ui.game.Tap(300, 300);
    EXPECT_EQ(targetClicks, 0);  // darkened everywhere
    marker.SetHole();
    ui.game.Frames(1);
    ui.game.Tap(300, 300);
    EXPECT_EQ(targetClicks, 1);
    EXPECT_TRUE(UIEventSystem::Find()->RaycastAt({900, 500}) == &full.GetGameObject());

    const glm::vec2 inside = ui.canvas->WindowToCanvas({300, 300});
    const glm::vec2 outside = ui.canvas->WindowToCanvas({1100, 650});
    EXPECT_FLOAT_EQ(overlay.DimAt(inside), 0.0f);
    EXPECT_FLOAT_EQ(overlay.DimAt(outside), 1.0f);

    overlay.Smoothness = 0.01f;
    ui.game.Frames(1);
    EXPECT_FLOAT_EQ(overlay.AppliedSmoothness(), 0.5f);  // not marked dirty yet
    overlay.SetDirty();
    ui.game.Frames(1);
    EXPECT_FLOAT_EQ(overlay.AppliedSmoothness(), 0.01f);

    marker.SetEnabled(false);  // closes the hole
    ui.game.Frames(1);
    ui.game.Tap(300, 300);
    EXPECT_EQ(targetClicks, 1);
    EXPECT_TRUE(overlay.HoleRects().empty());
}

}  // namespace
}  // namespace Engine::Testing
