/*
 * Builds the map screen and the paged play guide, and hands their widgets to the MiniMap and Guild
 * components. The map is a stretched root that holds two markers, a close button and a teleport
 * bar, and it starts switched off. The guide takes its pages from GuidePages, which picks the
 * texts for touch or for keyboard and mouse, and lays each one out as a title, a centred row of
 * control pictures and a wrapped text. All guide pages are created up front and only the first
 * starts active, so turning a page needs no rebuilding.
 */
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/BasicWidgets.h"
#include "game/screens/UIStyle.h"
#include "game/ui/Guild.h"
#include "game/ui/MiniMap.h"
#include "game/ui/PlayScreenWidgets.h"
#include "game/ui/PopupViews.h"
#include "game/ui/SidePanelViews.h"

namespace Brickvale {
namespace Style = UIStyle;
namespace {
using PlayWidgets::Pin;

Engine::Button& Named(Engine::Button& button, const char* reportName) {
    button.ReportName = reportName;
    return button;
}

// Anchored to the root's bottom-left corner, so a position given to the marker counts from there.
// The other measures follow from size: 80 gives a corner radius of 40, hence a circle, and a glyph
// of 48. Neither part catches taps, so a marker does not block the map beneath it.
Engine::GameObject& Marker(Engine::Scene& scene, const char* name, Engine::GameObject& root, float size, glm::vec4 color,
                           char32_t glyph, glm::vec4 glyphColor) {
    Engine::RectTransform& rect = Style::CreateRect(scene, name, root, glm::vec2(size));
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    Style::AddImage(rect.GetGameObject(), color, size * 0.5f).RaycastTarget = false;
    GlyphLabel(scene, "Glyph", rect.GetGameObject(), glyph, size * 0.6f, glyphColor).RaycastTarget = false;
    return rect.GetGameObject();
}

// One picture of a control: the play screen's round icon, or a key cap.
void Control(Engine::Scene& scene, Engine::GameObject& page, glm::vec2 at, char32_t glyph, const std::string& key) {
    // An empty key selects the icon look, where radius 75 on a side of 150 makes a circle;
    // otherwise the face is a white cap with corners of 24.
    Engine::Image& face = Style::CreatePanel(scene, "Control", page, {150.0f, 150.0f}, key.empty() ? PlayWidgets::Glass : glm::vec4(1.0f),
                                             key.empty() ? 75.0f : 24.0f, at);
    face.RaycastTarget = false;
    if (key.empty()) {
        GlyphLabel(scene, "Icon", face.GetGameObject(), glyph, 72.0f, Style::Colors::TextLight);
    } else {
        // size() counts bytes, not characters. "Q" has 1 and is drawn at 60, "Esc" has 3 and gets
        // 38, and "空格" takes 6 bytes in UTF-8, so it gets the small size too.
        Style::CreateLabel(scene, "Key", face.GetGameObject(), key, key.size() > 2 ? 38.0f : 60.0f, Style::Colors::TextDark,
                           {150.0f, 150.0f});
    }
}

// A non-empty Key wins over Glyph: {0, "Q"} becomes a key cap and {SideGlyph::Mouse, ""} an icon.
struct PageControl {
    char32_t Glyph = 0;
    std::string Key;  // a key cap instead of an icon
};
struct Page {
    std::string Title;
    std::string Text;
    std::vector<PageControl> Controls;
};

// Both schemes return three pages on the same topics in the same order. AddGuild creates exactly
// three dots, so a further page would have none of its own.
std::vector<Page> GuidePages(bool touch) {
    if (touch) {
        return {{"移动与视角", "左下角的摇杆走路, 在屏幕右边滑动转动视角; 跳跃, 飞行, 切换视角.",
                 {{SideGlyph::ArrowUp, ""}, {SideGlyph::Plane, ""}, {SideGlyph::Eye, ""}}},
                {"放置与敲击", "轻点地面放下方块; 换成拳头敲掉方块; 从工具栏和背包选方块.",
                 {{SideGlyph::Cubes, ""}, {SideGlyph::Fist, ""}, {SideGlyph::Boxes, ""}}},
                {"建筑与地图", "在商店挑选建筑, 在地图上点一下再传送; 设置里可以改名字.",
                 {{SideGlyph::Store, ""}, {SideGlyph::Map, ""}, {SideGlyph::Gear, ""}}}};
    }
    return {{"移动与视角", "W A S D 走路, 移动鼠标转动视角, 空格跳跃, F 飞行, C 切换视角.",
             {{0, "WASD"}, {0, "空格"}, {SideGlyph::Mouse, ""}, {0, "C"}}},
            {"放置与敲击", "鼠标左键放下方块, Q 在放置和敲击间切换, I 打开背包.",
             {{SideGlyph::Mouse, ""}, {0, "Q"}, {0, "I"}}},
            {"建筑与地图", "B 打开建筑商店, M 打开和关上地图, Esc 打开设置.",
             {{0, "B"}, {0, "M"}, {0, "Esc"}}}};
}
}  // namespace

MiniMap& AddMiniMap(Engine::Scene& scene, Engine::GameObject& canvas) {
    // No backdrop: the map rig's camera shows the world from above, and taps reach it.
    Engine::GameObject& root = Style::CreateStretched(scene, "MiniMap", canvas).GetGameObject();
    // Switched off before the component is added, so the map starts closed.
    root.SetActive(false);
    auto& map = root.AddComponent<MiniMap>();
    map.TrackingFromUIStack = Analytics::FROM::_play_screen;

    Engine::Image& ribbon = Style::CreatePanel(scene, "Title", root, {420.0f, 90.0f}, PopupColors::Header, 30.0f);
    // Without this the title would catch taps meant for the map behind it.
    ribbon.RaycastTarget = false;
    Pin(*ribbon.Rect(), {0.5f, 1.0f}, {0.0f, -130.0f});
    Style::CreateLabel(scene, "Text", ribbon.GetGameObject(), "地图: 点一下选传送点", 32.0f, Style::Colors::TextLight, {420.0f, 90.0f});

    map._teleport = &Marker(scene, "_teleport", root, 80.0f, Style::Colors::Cancel, SideGlyph::LocationDot, Style::Colors::TextLight);
    // Only the teleport marker starts hidden; the player's marker is left on.
    map._teleport->SetActive(false);
    map._playerLocation = &Marker(scene, "_playerLocation", root, 70.0f, Style::Colors::Fill, SideGlyph::LocationArrow,
                                  Style::Colors::TextDark);

    map._closeMiniMap = &Named(PlayWidgets::IconButton(scene, "_closeMiniMap", root, SideGlyph::Xmark, 110.0f, {1.0f, 1.0f},
                                                       {-180.0f, -170.0f}),
                               "_closeMiniMap");
    Engine::Image& bar = Style::CreatePanel(scene, "TeleportBar", root, {760.0f, 150.0f}, PlayWidgets::Glass, 36.0f);
    Pin(*bar.Rect(), {0.5f, 0.0f}, {0.0f, 30.0f});
    // On the 760 wide bar this button spans -360 to 0 and the cancel button 50 to 350, so the gap
    // is 50 and the outer margins are 20 and 30.
    map._performTeleport = &Named(Style::CreateButton(scene, "_performTeleport", bar.GetGameObject(), "传送 100", {360.0f, 110.0f},
                                                      Style::Colors::Play, {-180.0f, 0.0f}, PopupGlyph::Coins),
                                  "_performTeleport");
    map._cancelTeleport = &Named(Style::CreateButton(scene, "_cancelTeleport", bar.GetGameObject(), "取消", {300.0f, 110.0f},
                                                     Style::Colors::Cancel, {200.0f, 0.0f}),
                                 "_cancelTeleport");
    return map;
}

Guild& AddGuild(Engine::Scene& scene, Engine::GameObject& canvas, bool touchScheme) {
    PopupFrame frame = MakePopupFrame(scene, canvas, "Guild", {1300.0f, 760.0f}, "玩法指南");
    Engine::GameObject& panel = *frame.Panel;
    auto& guide = frame.Root->AddComponent<Guild>();
    guide._panel = frame.Panel;
    guide._backgroundFade = &frame.Backdrop->GetGameObject();
    // The frame's own close button doubles as the guide's way back.
    guide._goBack = &Named(*frame.Close, "_goBack");

    const std::vector<Page> pages = GuidePages(touchScheme);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        Engine::GameObject& page = Style::CreateRect(scene, "Page" + std::to_string(p), panel, {1100.0f, 560.0f}).GetGameObject();
        Style::CreateLabel(scene, "Title", page, pages[p].Title, 46.0f, Style::Colors::PanelEdge, {1000.0f, 70.0f}, {0.0f, 220.0f});
        const auto& controls = pages[p].Controls;
        for (std::size_t c = 0; c < controls.size(); ++c) {
            // Centres the row for any number of controls at a spacing of 200: three land at -200,
            // 0 and 200, four at -300, -100, 100 and 300.
            const float x = (static_cast<float>(c) - 0.5f * static_cast<float>(controls.size() - 1)) * 200.0f;
            Control(scene, page, {x, 50.0f}, controls[c].Glyph, controls[c].Key);
        }
        Engine::Text& text = Style::CreateLabel(scene, "Text", page, pages[p].Text, 36.0f, Style::Colors::TextDark,
                                                {960.0f, 140.0f}, {0.0f, -140.0f});
        // The page texts are longer than one line of the 960 wide label.
        text.Wrap = true;
        page.SetActive(p == 0);
        // Pushed in page order, so an index into _content is the page number.
        guide._content.push_back(&page);
    }
    // The two arrows are pinned to the middle of the panel's left and right edges, each 20
    // inwards.
    guide._backToPrevious = &Named(PlayWidgets::IconButton(scene, "_backToPrevious", panel, SideGlyph::ChevronLeft, 110.0f,
                                                           {0.0f, 0.5f}, {20.0f, 0.0f}),
                                   "_backToPrevious");
    guide._nextTo = &Named(PlayWidgets::IconButton(scene, "_nextTo", panel, SideGlyph::ChevronRight, 110.0f, {1.0f, 0.5f},
                                                   {-20.0f, 0.0f}),
                           "_nextTo");
    Engine::GameObject* dots[3] = {};
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 at{-60.0f + 60.0f * static_cast<float>(i), -330.0f};
        // Each position holds two dots, a plain one that stays and a gold one that is switched.
        // Turning the gold one off leaves the plain one showing, at x = -60, 0 and 60.
        Style::CreatePanel(scene, "Dot", panel, {30.0f, 30.0f}, Style::Colors::Track, 15.0f, at).RaycastTarget = false;
        Engine::Image& lit = Style::CreatePanel(scene, "Lit", panel, {30.0f, 30.0f}, PopupColors::Gold, 15.0f, at);
        lit.RaycastTarget = false;
        lit.GetGameObject().SetActive(i == 0);
        dots[i] = &lit.GetGameObject();
    }
    // The pointers go by position: first, second and third dot from the left.
    guide._highlightPrevious = dots[0];
    guide._highlightCurrent = dots[1];
    guide._highlightNext = dots[2];
    return guide;
}

}  // namespace Brickvale
