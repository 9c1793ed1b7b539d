/*
 * Tests the UI widgets and the geometry beneath them in a headless game: canvas scaling, anchored
 * rectangles, painted text, sliders, toggles, input fields, the highlight overlay, grid layout and
 * sprite packing. Most tests build a UITestScene, wire components by hand, send input in window
 * pixels and step frames before reading the result. Window coordinates have their origin at the
 * top left, while canvas and screen coordinates start at the bottom left, so y is flipped between
 * them.
 */
#include <gtest/gtest.h>

#include "engine/ui/HighlightOverlay.h"
#include "engine/platform/Platform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "tests/engine/ui/UITestScene.h"

namespace Engine::Testing {
namespace {

TEST(Canvas, ScalerAndPointConversionRoundTrip) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // The expected scales come from a canvas reference of 1920 × 1080: 2400 / 1920 = 1.25 by width
    // and 1080 / 1080 = 1 by height. In the first two rows both ratios agree, so the match value
    // makes no difference.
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
        // The window size is fixed by the options at construction, so every case needs a game of
        // its own.
        Brickvale::Testing::Harness game("GameScene", options);
        GameObject& o = game.Scene().CreateObject("Canvas");
        auto& canvas = o.AddComponent<Canvas>();
        canvas.MatchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height << " " << c.match;
        const glm::vec2 window{100.0f, 200.0f};
        const glm::vec2 p = canvas.WindowToCanvas(window);
        // Flip y, then divide by the scale: in the 960 × 540 window, y = 200 becomes (540 - 200) /
        // 0.5 = 680.
        EXPECT_NEAR(p.y, (static_cast<float>(c.height) - 200.0f) / c.scale, 1e-3f);
        const glm::vec2 back = canvas.CanvasToWindow(p);
        EXPECT_NEAR(back.x, window.x, 1e-3f);
        EXPECT_NEAR(back.y, window.y, 1e-3f);
        // The same point as the input devices give it (origin bottom left).
        const glm::vec2 screen{100.0f, static_cast<float>(c.height) - 200.0f};
        EXPECT_NEAR(glm::length(canvas.ScreenToCanvas(screen) - p), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(canvas.CanvasToScreen(p) - screen), 0.0f, 1e-3f);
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
    // Corners run from the bottom left by way of the top left, so c[0] is bottom left, c[1] top
    // left and c[2] top right. The panel's centre (640, 360) plus half its size gives the shared
    // corner (840, 460).
    corner.CanvasCorners(c);
    EXPECT_NEAR(c[2].x, 840.0f, 1e-3f);  // panel right edge
    EXPECT_NEAR(c[2].y, 460.0f, 1e-3f);  // panel top edge in canvas space
    EXPECT_NEAR(c[0].x, 790.0f, 1e-3f);

    // Scaling works about the panel's pivot at its centre and carries the child along: 640 + 2 ×
    // 200 = 1040.
    panel.GetTransform().SetLocalScale(glm::vec3(2.0f));
    corner.CanvasCorners(c);
    EXPECT_NEAR(c[2].x, 1040.0f, 1e-3f);
    panel.GetTransform().SetLocalScale(glm::vec3(1.0f));
    // The scale is reset first, so that only the rotation acts. The corner's offset (200, 100)
    // from the centre turns into (-100, 200).
    panel.GetTransform().SetLocalEulerAngles({0, 0, 90});
    corner.CanvasCorners(c);
    // Turned a quarter counter-clockwise about the panel's centre.
    EXPECT_NEAR(c[2].x, 640.0f - 100.0f, 1e-2f);
    EXPECT_NEAR(c[2].y, 360.0f + 200.0f, 1e-2f);
    // A screen point (bottom-left origin) at the panel's centre is its local origin.
    panel.GetTransform().SetLocalEulerAngles({0, 0, 0});
    glm::vec2 local;
    ASSERT_TRUE(panel.ScreenPointToLocalPoint({640, 360}, local));
    EXPECT_NEAR(glm::length(local), 0.0f, 1e-3f);
    // The offset from the panel's centre is (690 - 640, 380 - 360) = (50, 20); y grows upwards
    // here.
    ASSERT_TRUE(panel.ScreenPointToLocalPoint({690, 380}, local));
    EXPECT_NEAR(local.x, 50.0f, 1e-3f);
    EXPECT_NEAR(local.y, 20.0f, 1e-3f);
    // Stretch fills the parent inside the margins.
    corner.Stretch({10, 20, 30, 40});
    // The horizontal margins take 10 + 30 from the 400 and the vertical ones 20 + 40 from the 200.
    // The old SizeDelta of 50 × 50 no longer counts.
    EXPECT_NEAR(corner.Size().x, 360.0f, 1e-3f);
    EXPECT_NEAR(corner.Size().y, 140.0f, 1e-3f);
}

TEST(Painting, LabelsRedrawWhenTheirTextChangesAndDrawGlyphsAsCoverage) {
    UITestScene ui;
    RectTransform& r = ui.Rect("Label", {640, 360}, {800, 100});
    auto& label = r.GetGameObject().AddComponent<Text>();
    label.SetText("金");
    auto* painter = UIRenderer::Find();
    ASSERT_NE(painter, nullptr);
    // Builds a fresh frame on each call, so a text change shows up without stepping the game.
    // Glyphs are drawn by commands that use an alpha texture, with six indices for the two
    // triangles of a quad.
    auto glyphQuads = [&] {
        std::size_t quads = 0;
        for (const DrawCommand2D& c : painter->BuildFrame().commands) {
            if (c.alphaTexture) quads += c.indexCount / 6;
        }
        return quads;
    };
    EXPECT_EQ(glyphQuads(), 1u);
    label.SetText("金币不足");
    EXPECT_EQ(glyphQuads(), 4u);
    label.OutlineStyle = Text::Outline{};
    EXPECT_EQ(glyphQuads(), 4u * 9u);  // eight outline copies under the face
    label.SetText("");
    EXPECT_EQ(glyphQuads(), 0u);
    // Every vertex lands inside the window.
    label.SetText("开始游戏");
    // The label is set to visible text again first, since an empty one would leave no glyph
    // vertices to check.
    for (const Vertex2D& v : painter->BuildFrame().vertices) {
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LE(v.x, 1280.0f);
        EXPECT_GE(v.y, 0.0f);
        EXPECT_LE(v.y, 720.0f);
    }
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
    // The range is set before the value because SetValue clamps against the limits in force at
    // that moment. Whole-number mode also rounds, so 3.4 becomes 3.
    for (const Case& c : cases) {
        slider.MinValue = c.min;
        slider.MaxValue = c.max;
        slider.WholeNumbers = c.whole;
        slider.SetValue(c.given);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected) << c.given;
    }
    // Still uses the last row of the table: 50 in a range of 0 to 100.
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);
    // Every ordered comparison with NaN is false, so a plain clamp could let it through. The
    // slider must end at 0, the minimum of the current range, instead.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);

    slider.MinValue = 0;
    slider.MaxValue = 1;
    slider.WholeNumbers = false;
    ui.game.Frames(1);
    // The track covers x 440 to 840, so letting go at 740 gives (740 - 440) / 400 = 0.75.
    ui.game.Drag(0, 540, 360, 740, 360, 5);  // from a quarter to three quarters
    EXPECT_NEAR(slider.Value(), 0.75f, 0.01f);
    slider.Interactable = false;
    // On an enabled slider this tap would set (460 - 440) / 400 = 0.05, far enough from 0.75 to
    // notice.
    ui.game.Tap(460, 360);
    EXPECT_NEAR(slider.Value(), 0.75f, 0.01f);
}

TEST(Toggles, TapsSwitchThemAndAGroupKeepsOneOn) {
    UITestScene ui;
    GameObject& bar = ui.Rect("Tabs", {640, 100}, {600, 100}).GetGameObject();
    auto& group = bar.AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // Centres at x 440, 640 and 840 with a width of 180 leave gaps, so a tap at 640 can only
        // reach the middle tab.
        RectTransform& r = ui.Rect("Tab" + std::to_string(i), {440.0f + 200.0f * static_cast<float>(i), 100}, {180, 80});
        r.GetGameObject().AddComponent<Image>();
        RectTransform& check = ui.Rect("Check", {0, 0}, {20, 20}, &r.GetGameObject());
        auto& checkImage = check.GetGameObject().AddComponent<Image>();
        // The object is inactive while the toggle is added and wired, so when it is activated
        // below, the toggle already has its group, checkmark and listener.
        r.GetGameObject().SetActive(false);
        auto& t = r.GetGameObject().AddComponent<Toggle>();
        t.Group = &group;
        t.Checkmark = &checkImage;
        // The index is captured by value because the listener outlives the loop variable.
        t.OnValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        r.GetGameObject().SetActive(true);
        tabs.push_back(&t);
    }
    // Turns the first tab on silently; with a notification, the list checked below would begin
    // with "0+".
    tabs[0]->SetIsOnWithoutNotify(true);
    ui.game.Frames(1);
    ui.game.Tap(640, 100);  // the middle tab
    EXPECT_FALSE(tabs[0]->IsOn());
    EXPECT_TRUE(tabs[1]->IsOn());
    // The order matters too: the group switches the old tab off before the new one reports that it
    // is on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_TRUE(tabs[1]->Checkmark->GetGameObject().ActiveSelf());
    EXPECT_FALSE(tabs[0]->Checkmark->GetGameObject().ActiveSelf());
    ui.game.Tap(640, 100);  // a group without switch-off keeps it on
    EXPECT_TRUE(tabs[1]->IsOn());
    // From here on a tap on the active tab may leave the group with none on.
    group.AllowSwitchOff = true;
    ui.game.Tap(640, 100);
    EXPECT_FALSE(tabs[1]->IsOn());
}

TEST(InputFields, TapFocusesTypingAppendsAndTheLimitHolds) {
    UITestScene ui;
    RectTransform& box = ui.Rect("Name", {640, 360}, {500, 80});
    box.GetGameObject().AddComponent<Image>();
    GameObject& label = ui.game.Scene().CreateObject("Text", &box.GetGameObject());
    label.AddComponent<RectTransform>().Stretch();
    auto& text = label.AddComponent<Text>();
    auto& field = box.GetGameObject().AddComponent<InputField>();
    // The field keeps the text being edited and mirrors it into this label, which is why the test
    // reads both.
    field.TextComponent = &text;
    field.CharacterLimit = 5;
    std::string ended;
    field.OnEndEdit.AddListener([&](const std::string& s) { ended = s; });
    ui.game.Frames(1);

    // Typed text goes to the focused field only; without one it must be dropped, not saved up for
    // the next field to gain focus.
    ui.game.Text("ignored");  // not focused yet
    ui.game.Frames(1);
    EXPECT_EQ(field.GetText(), "");
    ui.game.Tap(640, 360);
    EXPECT_TRUE(field.IsFocused());
    // The input method is told where the field is, to open its list beside it.
    const Platform::TextInputArea area = ui.game.Runtime().Services().Get<Platform>()->GetTextInputArea();
    EXPECT_GT(area.Width, 0);
    EXPECT_GT(area.Height, 0);
    // The reported area must contain the tapped point, the centre of the field at (640, 360).
    EXPECT_TRUE(area.X <= 640 && 640 <= area.X + area.Width && area.Y <= 360 && 360 <= area.Y + area.Height)
        << area.X << "," << area.Y << " " << area.Width << "x" << area.Height;
    ui.game.Text("小明");
    ui.game.Frames(1);
    // Only three of these six characters fit. The limit counts characters, not bytes: the two
    // already there take six bytes in UTF-8, which would exceed 5 by themselves.
    ui.game.Text("abcdef");
    ui.game.Frames(1);
    EXPECT_EQ(field.GetText(), "小明abc");
    EXPECT_EQ(text.GetText(), "小明abc");
    ui.game.PressKey(Key::Backspace);
    EXPECT_EQ(field.GetText(), "小明ab");
    // Enter ends the edit: the focus goes and OnEndEdit receives the final text.
    ui.game.PressKey(Key::Enter);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, "小明ab");
}

// Text still being composed by an input method appears in the label but is not part of the field's
// value. It raises no change event until the finished characters arrive as typed text.
TEST(InputFields, TheImeCompositionShowsUntilItIsTyped) {
    UITestScene ui;
    RectTransform& box = ui.Rect("Name", {640, 360}, {500, 80});
    box.GetGameObject().AddComponent<Image>();
    GameObject& label = ui.game.Scene().CreateObject("Text", &box.GetGameObject());
    label.AddComponent<RectTransform>().Stretch();
    auto& text = label.AddComponent<Text>();
    auto& field = box.GetGameObject().AddComponent<InputField>();
    field.TextComponent = &text;
    int changes = 0;
    field.OnValueChanged.AddListener([&](const std::string&) { ++changes; });
    ui.game.Frames(1);
    ui.game.Tap(640, 360);
    ui.game.Text("小");
    ui.game.Frames(1);
    // Cleared so that the count covers only the composition and its result, not the first
    // character typed.
    changes = 0;

    ui.game.Composing("ming");
    ui.game.Frames(1);
    EXPECT_EQ(field.GetText(), "小") << "composing is not typing";
    EXPECT_EQ(text.GetText(), "小ming") << "but it shows where it will go";
    EXPECT_EQ(changes, 0);
    // The IME owns Backspace while it composes.
    ui.game.PressKey(Key::Backspace);
    EXPECT_EQ(field.GetText(), "小");
    // The composition is emptied before the finished character is sent, so the label never needs
    // to hold both "ming" and its result.
    ui.game.Composing("");
    ui.game.Text("明");
    ui.game.Frames(1);
    EXPECT_EQ(field.GetText(), "小明");
    EXPECT_EQ(text.GetText(), "小明");
    EXPECT_EQ(changes, 1);
    // Leaving the field drops an unfinished composition.
    ui.game.Composing("ha");
    ui.game.PressKey(Key::Escape);
    ui.game.Composing("");
    ui.game.PressKey(Key::Enter);
    ui.game.Frames(1);
    EXPECT_FALSE(field.IsFocused());
    // Only the committed text may remain in the label; "ha" was never typed and must leave no
    // trace.
    EXPECT_EQ(text.GetText(), "小明");
}

TEST(InputFields, DestroyingTheFocusedFieldDropsTheFocus) {
    UITestScene ui;
    RectTransform& box = ui.Rect("Name", {640, 360}, {500, 80});
    box.GetGameObject().AddComponent<Image>();
    box.GetGameObject().AddComponent<InputField>();
    ui.game.Frames(1);
    ui.game.Tap(640, 360);
    // Makes sure the tap did focus the field; otherwise the final check for no focus would pass
    // without testing anything.
    ASSERT_NE(UIEventSystem::Find()->Focused(), nullptr);
    ui.game.Scene().Destroy(box.GetGameObject());
    ui.game.Frames(1);
    // Text and a key sent after the destruction would be delivered to the dead field if the event
    // system still held on to it.
    ui.game.Text("still typing");
    ui.game.PressKey(Key::Backspace);
    EXPECT_EQ(UIEventSystem::Find()->Focused(), nullptr);
}

TEST(HighlightOverlays, HolesLetTapsThroughAndNeedSetDirty) {
    UITestScene ui;
    int targetClicks = 0;
    Button& target = ui.MakeButton("Target", {300, 300}, {120, 80});
    target.OnClick.AddListener([&] { ++targetClicks; });
    // Stretched over the whole canvas and created after the target, so the overlay lies on top and
    // catches taps until a hole is opened.
    RectTransform& full = ui.Rect("Overlay", {640, 360}, {0, 0});
    full.Stretch();
    auto& overlay = full.GetGameObject().AddComponent<HighlightOverlay>();
    auto& marker = target.GetGameObject().AddComponent<HighlightMarker>();
    marker.Overlay = &overlay;
    ui.game.Frames(1);

    ui.game.Tap(300, 300);
    EXPECT_EQ(targetClicks, 0);  // darkened everywhere
    // The marker opens a hole in its overlay at its own object, here the target button. A frame
    // passes before the tap so that the change is in effect.
    marker.SetHole();
    ui.game.Frames(1);
    ui.game.Tap(300, 300);
    EXPECT_EQ(targetClicks, 1);
    // Outside the hole the overlay itself is still what a pointer hits.
    EXPECT_TRUE(UIEventSystem::Find()->RaycastAt({900, 500}) == &full.GetGameObject());

    const glm::vec2 inside = ui.canvas->WindowToCanvas({300, 300});
    const glm::vec2 outside = ui.canvas->WindowToCanvas({1100, 650});
    // DimAt gives 0 for no darkening inside the hole and 1 for full darkening well away from it.
    EXPECT_FLOAT_EQ(overlay.DimAt(inside), 0.0f);
    EXPECT_FLOAT_EQ(overlay.DimAt(outside), 1.0f);

    overlay.Smoothness = 0.01f;
    ui.game.Frames(1);
    // A changed field has no effect by itself: the earlier value 0.5 stays applied until SetDirty
    // is called and a frame has run.
    EXPECT_FLOAT_EQ(overlay.AppliedSmoothness(), 0.5f);  // not marked dirty yet
    overlay.SetDirty();
    ui.game.Frames(1);
    EXPECT_FLOAT_EQ(overlay.AppliedSmoothness(), 0.01f);

    marker.SetEnabled(false);  // closes the hole
    ui.game.Frames(1);
    ui.game.Tap(300, 300);
    // The count stays at the one click made through the open hole, so the overlay blocks the
    // target again.
    EXPECT_EQ(targetClicks, 1);
    EXPECT_TRUE(overlay.HoleRects().empty());
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

TEST(LayoutGroups, GridFillsRowsAndFitsItsHeight) {
    UITestScene ui;
    RectTransform& grid = ui.Rect("Grid", {640, 360}, {500, 10});
    // With the pivot on the top edge, fitting the height makes the grid grow downwards and leaves
    // its top in place.
    grid.Pivot = {0.5f, 1.0f};
    auto& layout = grid.GetGameObject().AddComponent<LayoutGroup>();
    layout.Layout = LayoutGroup::Kind::Grid;
    layout.CellSize = {100, 50};
    layout.Spacing = {20, 10};
    layout.Padding = {10, 10, 5, 5};
    layout.FitContent = true;
    std::vector<RectTransform*> cells;
    // The cells start at 1 × 1 and get CellSize from the layout. Five columns would need 5 × 100 +
    // 4 × 20 = 580 units, so seven cells fall into rows of four and three.
    for (int i = 0; i < 7; ++i) cells.push_back(&ui.Rect("Cell", {0, 0}, {1, 1}, &grid.GetGameObject()));
    ui.game.Frames(1);
    // Four columns fit in 480 units: 4 × 100 + 3 × 20.
    EXPECT_FLOAT_EQ(grid.Size().y, 5.0f + 50.0f + 10.0f + 50.0f + 5.0f);
    glm::vec2 box[4], first[4], fifth[4], seventh[4];
    grid.CanvasCorners(box);
    cells[0]->CanvasCorners(first);
    cells[4]->CanvasCorners(fifth);
    cells[6]->CanvasCorners(seventh);
    const glm::vec2 topLeft = box[1];
    EXPECT_NEAR(first[1].x, topLeft.x + 10.0f, 1e-3f);
    EXPECT_NEAR(first[1].y, topLeft.y - 5.0f, 1e-3f);
    EXPECT_NEAR(first[2].x - first[1].x, 100.0f, 1e-3f);
    EXPECT_NEAR(fifth[1].x, topLeft.x + 10.0f, 1e-3f);  // second row starts at the left again
    // The second row lies below the top padding, one cell and one gap: 5 + 50 + 10 = 65.
    EXPECT_NEAR(fifth[1].y, topLeft.y - 65.0f, 1e-3f);
    // Index 6 is the third cell of the second row, two steps of 100 + 20 to the right of the
    // padding.
    EXPECT_NEAR(seventh[1].x, topLeft.x + 10.0f + 2.0f * 120.0f, 1e-3f);
}

TEST(SpriteAtlases, PackImagesAndRejectBadOnes) {
    SpriteAtlas atlas(64);
    // Four bytes per pixel: a 16 × 16 image needs exactly 1024 bytes.
    const std::vector<std::uint8_t> red(16 * 16 * 4, 200);
    ASSERT_TRUE(atlas.Add("coin", 16, 16, red, {4, 4, 4, 4}));
    ASSERT_TRUE(atlas.Add("gem", 16, 16, red));
    EXPECT_FALSE(atlas.Add("short", 16, 16, std::vector<std::uint8_t>(10)));   // wrong pixel count
    // The byte count is right this time, so the refusal comes from the size: 100 does not fit into
    // an atlas 64 wide.
    EXPECT_FALSE(atlas.Add("huge", 100, 100, std::vector<std::uint8_t>(100 * 100 * 4)));
    // Looked up after the last Add, so the pointers do not depend on entries staying in place
    // while others are added.
    const Sprite* coin = atlas.Find("coin");
    const Sprite* gem = atlas.Find("gem");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(gem, nullptr);
    // A refused image must leave no entry behind.
    EXPECT_EQ(atlas.Find("short"), nullptr);
    EXPECT_EQ(coin->PixelSize, glm::vec2(16.0f));
    EXPECT_EQ(coin->Border, glm::vec4(4.0f));
    // Uv holds the left edge in x and the right edge in z as fractions of the atlas, so 16 of 64
    // pixels span 0.25.
    EXPECT_NEAR(coin->Uv.z - coin->Uv.x, 16.0f / 64.0f, 1e-6f);
    EXPECT_GE(gem->Uv.x, coin->Uv.z);  // side by side, no overlap
}

}  // namespace
}  // namespace Engine::Testing
