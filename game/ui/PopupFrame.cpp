/*
 * Builds the parts that popups share: the frame with its dim, panel, ribbon and close button, and
 * smaller pieces such as glyph labels, amount chips and coin groups. MakePopupFrame nests root,
 * room holder and panel, and returns pointers to the parts a popup still has to wire or animate.
 * The objects are made in the given scene under the given parent. Frame and coin groups start
 * inactive, so whoever shows them must activate them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupRoom.h"
#include "game/ui/PopupViews.h"
#include "game/screens/UIStyle.h"

namespace Brickvale {
namespace Style = UIStyle;

PopupFrame MakePopupFrame(Engine::Scene& scene, Engine::GameObject& canvas, const std::string& name, glm::vec2 size,
                          const std::string& title, glm::vec4 headerColor) {
    PopupFrame frame;
    Engine::GameObject& root = Style::CreateStretched(scene, name, canvas).GetGameObject();
    root.SetActive(false);  // the stack shows it
    frame.Root = &root;

    // The dim catches every tap that misses the panel, so none reaches the world.
    Engine::GameObject& dim = Style::CreateStretched(scene, "Dim", root).GetGameObject();
    Engine::Image& dimImage = Style::AddImage(dim, Style::Colors::Dim);
    frame.Backdrop = &dim.AddComponent<Engine::Button>();
    frame.Backdrop->TargetGraphic = &dimImage;
    // Scale 1 and white tints keep the dim looking the same whether it is pressed, disabled or
    // idle.
    frame.Backdrop->PressedScale = 1.0f;
    frame.Backdrop->PressedColor = glm::vec4(1.0f);
    frame.Backdrop->DisabledColor = glm::vec4(1.0f);
    frame.Backdrop->Interactable = false;  // only popups that close on an outside tap switch it on

    // The room between the HUD row and the banner holds the panel; the scale
    // it needs sits on a holder, so the panel's own scale stays free for its tweens.
    Engine::RectTransform& holder = Style::CreateRect(scene, "Room", root, size);
    auto& room = holder.GetGameObject().AddComponent<PopupRoom>();
    room.PanelSize = size;
    // The room must allow for what sticks out of the panel: the shadow reaches 4 + 14 = 18 below
    // it, the ribbon 96 / 2 = 48 above it, and the close button 48 - 10 = 38 past the side, within
    // the 44.
    room.Overhang = {6.0f, 18.0f, 44.0f, 48.0f};  // edge, shadow, close button, ribbon
    Engine::RectTransform& panelRect = Style::CreateRect(scene, "Panel", holder.GetGameObject(), size);
    Engine::GameObject& panel = panelRect.GetGameObject();
    frame.Panel = &panel;
    Engine::Image& shadow = Style::CreatePanel(scene, "Shadow", panel, size + glm::vec2(8.0f), glm::vec4(0.0f, 0.0f, 0.0f, 0.35f),
                                               44.0f, {0.0f, -14.0f});
    shadow.RaycastTarget = true;  // taps on the panel stay on the panel
    // The edge is 12 larger than the face, so 6 shows on each side, and its radius is 40 + 6 to
    // keep the corners concentric.
    Style::CreatePanel(scene, "Edge", panel, size + glm::vec2(12.0f), Style::Colors::PanelEdge, 46.0f);
    Style::CreatePanel(scene, "Face", panel, size, Style::Colors::Panel, 40.0f);

    const float top = size.y * 0.5f;
    // Centred on the panel's top edge, so half of it stands above. The width leaves 60 free on
    // each side up to a limit of 620: a 700 wide panel gets 580, a 900 wide one 620.
    Engine::Image& ribbon = Style::CreatePanel(scene, "Ribbon", panel, {std::min(size.x - 120.0f, 620.0f), 96.0f},
                                               headerColor, 48.0f, {0.0f, top});
    ribbon.RaycastTarget = false;
    frame.Title = &Style::CreateLabel(scene, "Title", ribbon.GetGameObject(), title, 50.0f, Style::Colors::TextLight,
                                      {600.0f, 90.0f});
    // The outline is the header colour darkened to 45 percent and fully opaque, so a channel of
    // 0.8 becomes 0.36.
    frame.Title->OutlineStyle = Engine::Text::Outline{glm::vec4(glm::vec3(headerColor) * 0.45f, 1.0f), 4.0f};

    // The button's own text stays empty because the glyph label added below serves as its face.
    frame.Close = &Style::CreateButton(scene, "Close", panel, "", {96.0f, 96.0f}, Style::Colors::Cancel,
                                       {size.x * 0.5f - 10.0f, top - 10.0f});
    GlyphLabel(scene, "Icon", frame.Close->GetGameObject(), PopupGlyph::Xmark, 50.0f, Style::Colors::TextLight);
    return frame;
}

// Box and outline grow with the glyph: size 50 gives a box of 70 and an outline of 3, in a darker
// shade of the glyph's colour.
Engine::Text& GlyphLabel(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent, char32_t glyph,
                         float size, glm::vec4 color, glm::vec2 position) {
    Engine::Text& text = Style::CreateLabel(scene, name, parent, Engine::IconText(glyph), size, color,
                                            glm::vec2(size * 1.4f), position);
    text.OutlineStyle = Engine::Text::Outline{glm::vec4(glm::vec3(color) * 0.45f, 1.0f), size * 0.06f};
    return text;
}

Engine::Text& AmountChip(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent, char32_t glyph,
                         glm::vec4 glyphColor, const std::string& amount, glm::vec2 position) {
    Engine::Image& well = Style::CreatePanel(scene, name, parent, {300.0f, 100.0f}, PopupColors::Well, 50.0f, position);
    well.RaycastTarget = false;
    // The glyph's box is 56 * 1.4 = 78.4 wide around -95 and ends at about -56; the amount, 190
    // wide around 40, begins at -55, so the two don't overlap.
    GlyphLabel(scene, "Icon", well.GetGameObject(), glyph, 56.0f, glyphColor, {-95.0f, 0.0f});
    Engine::Text& text = Style::CreateLabel(scene, "Amount", well.GetGameObject(), amount, 48.0f, Style::Colors::TextDark,
                                            {190.0f, 90.0f}, {40.0f, 0.0f});
    return text;
}

// The match is exact and case-sensitive; an unknown or empty name falls through to the general
// building glyph.
char32_t BuildingGlyph(const std::string& icon) {
    struct Known {
        const char* Name;
        char32_t Glyph;
    };
    static constexpr Known known[] = {{"hut", PopupGlyph::House},        {"house", PopupGlyph::House},
                                      {"fountain", PopupGlyph::Water},   {"watchtower", PopupGlyph::ChessRook},
                                      {"tower", PopupGlyph::ChessRook},  {"castle", PopupGlyph::Crown},
                                      {"temple", PopupGlyph::Landmark},  {"garden", PopupGlyph::Tree}};
    for (const Known& k : known) {
        if (icon == k.Name) return k.Glyph;
    }
    return PopupGlyph::Building;
}

Engine::GameObject& MakeCoinEffect(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent,
                                   char32_t glyph, glm::vec4 color, int coins) {
    Engine::GameObject& group = Style::CreateRect(scene, name, parent, glm::vec2(10.0f)).GetGameObject();
    for (int k = 0; k < coins; ++k) {
        Engine::Text& coin = GlyphLabel(scene, "Coin" + std::to_string(k), group, glyph, 60.0f, color);
        // The coins start at scale zero, so activating the group shows nothing until an animation
        // scales them up.
        coin.GetGameObject().GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    group.SetActive(false);
    return group;
}

}  // namespace Brickvale
