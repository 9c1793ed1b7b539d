/*
 * Builds the building shop's widgets in code and stores pointers to the ones the shop drives in
 * its public fields. AddBuildingShop makes the hidden root, backdrop and frame, then calls the
 * header, tab, list and detail builders, which each draw their part and fill their share of those
 * fields. No card is made during this build: the shop receives a function that makes one card per
 * call. Creation order matters throughout, because what lies behind is created before what covers
 * it.
 */
#include "game/ui/BuildingShopScreen.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/BasicWidgets.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/BuildingShop.h"
#include "game/ui/PlayScreenWidgets.h"
#include "game/ui/ShopBuildingItem.h"
#include "game/ui/TabBuilding.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStyle.h"

namespace Brickvale {
namespace {
namespace Style = UIStyle;
namespace Colors = UIStyle::Colors;
using PlayWidgets::Pin;

// Font Awesome 6 solid glyphs.
namespace Glyph {
// These code points lie in Unicode's private use area, so they mean something only in the icon
// font. Draw them through Glyphs, which wraps them with Engine::IconText.
constexpr char32_t Store = 0xf54e, Xmark = 0xf00d, Coins = 0xf51e, Gem = 0xf3a5, Star = 0xf005, Lock = 0xf023;
constexpr char32_t Cubes = 0xf1b3, HandPointer = 0xf25a;
}  // namespace Glyph

constexpr glm::vec4 Frame{0.24f, 0.52f, 0.86f, 1.0f};
constexpr glm::vec4 Well{0.93f, 0.87f, 0.74f, 1.0f};
constexpr glm::vec4 CardFace{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 CardShadow{0.70f, 0.60f, 0.46f, 1.0f};
constexpr glm::vec4 CardGlow{1.0f, 0.95f, 0.72f, 1.0f};
constexpr glm::vec4 Pill{0.16f, 0.20f, 0.28f, 0.78f};
constexpr glm::vec4 NewRed{0.92f, 0.26f, 0.24f, 1.0f};
constexpr glm::vec4 FreeGreen{0.26f, 0.70f, 0.32f, 1.0f};
// Translucent on purpose of use: at 0.55 alpha the card's picture and texts still show through the
// lock.
constexpr glm::vec4 Locked{0.10f, 0.10f, 0.14f, 0.55f};
// The reward star in MakeCard takes Colors::Confirm directly, so changing this constant alone
// gives coins and star different colours.
constexpr glm::vec4 GoldColor = Colors::Confirm;
constexpr glm::vec4 GemColor{0.30f, 0.82f, 0.98f, 1.0f};

// Serves both as the card's own size and as the grid's cell size, so the two stay equal.
constexpr glm::vec2 CardSize{350.0f, 390.0f};
constexpr float CardSpacing = 24.0f;

// Indexed by tab id in AddTabs, whose loop runs to 5: all, amusement, city, landmarks, other. A
// new tab needs an entry here, a longer loop and a colour in ShopTabColor.
const char* const TabNames[] = {"全部", "游乐", "城市", "名胜", "其他"};

// Makes an icon as a text label in a square box 1.3 times the font size, so size 130 gets a box of
// 169. With `outlined` false the label keeps whatever outline CreateLabel gave it.
Engine::Text& Glyphs(Engine::Scene& scene, const char* name, Engine::GameObject& parent, char32_t glyph, float size,
                     glm::vec4 color, glm::vec2 position, bool outlined = true) {
    Engine::Text& text = Style::CreateLabel(scene, name, parent, Engine::IconText(glyph), size, color,
                                            glm::vec2(size * 1.3f), position);
    if (outlined) text.OutlineStyle = Engine::Text::Outline{glm::vec4(0.0f, 0.0f, 0.0f, 0.35f), 2.5f};
    return text;
}

Engine::Text& Outlined(Engine::Text& text, glm::vec4 color, float width) {
    text.OutlineStyle = Engine::Text::Outline{color, width};
    return text;
}

// Makes a purely decorative panel: raycasts are off, so it does not take touches meant for a
// button or list beneath it. Use Style::CreatePanel or Style::AddImage for something that must be
// hit.
Engine::Image& Rounded(Engine::Scene& scene, const char* name, Engine::GameObject& parent, glm::vec2 size,
                       glm::vec4 color, float radius, glm::vec2 position = glm::vec2(0.0f)) {
    Engine::Image& image = Style::CreatePanel(scene, name, parent, size, color, radius, position);
    image.RaycastTarget = false;
    return image;
}

// The hint bobs up and down like a finger about to tap.
class TapHint : public Engine::Component {
public:
    // The absolute sine, negated, keeps the hint between its rest point and 36 units below it,
    // with one dip every pi / 4, about 0.79 s. With a rest y of -120 it reaches -156 when _time *
    // 4 is pi / 2. Unscaled time keeps it moving while the game's time scale is zero.
    void Update() override {
        auto* rect = GetComponent<Engine::RectTransform>();
        if (!rect) return;
        _time += GetTime().UnscaledDeltaTime;
        rect->AnchoredPosition = _rest + glm::vec2(0.0f, -std::abs(std::sin(_time * 4.0f)) * 36.0f);
    }
    // Update rewrites the anchored position from this point, so moving the rect alone lasts only
    // until the next update. Change the rest point to move the hint.
    void SetRest(glm::vec2 rest) { _rest = rest; }

private:
    glm::vec2 _rest{0.0f};
    float _time = 0.0f;
};

// One card: a white face with the building's picture, name, rewards and level,
// the lock over it while the level is too low, and the counters on top.
ShopBuildingItem& MakeCard(Engine::Scene& scene, Engine::GameObject& parent) {
    // The root has no image of its own; it carries the item and the select button, while the
    // children created below supply the looks, back to front.
    Engine::RectTransform& root = Style::CreateRect(scene, "ShopBuildingItem", parent, CardSize);
    Engine::GameObject& card = root.GetGameObject();
    auto& item = card.AddComponent<ShopBuildingItem>();

    Engine::RectTransform& glow = Style::CreateStretched(scene, "Highlight", card);
    // A negative inset pushes the glow 10 units past each edge, so it shows as a rim around the
    // face. Its radius follows: 34 + 10 = 44 keeps the two curves parallel.
    glow.Stretch(glm::vec4(-10.0f));
    Style::AddImage(glow.GetGameObject(), PlayWidgets::Selected, 44.0f).RaycastTarget = false;
    glow.GetGameObject().SetActive(false);
    item._highlight = &glow.GetGameObject();

    Engine::RectTransform& shadow = Style::CreateStretched(scene, "Shadow", card);
    // Shifted 8 units down and created before the face, so only its lower edge shows.
    shadow.AnchoredPosition = {0.0f, -8.0f};
    Style::AddImage(shadow.GetGameObject(), CardShadow, 34.0f).RaycastTarget = false;
    Engine::RectTransform& faceRect = Style::CreateStretched(scene, "Face", card);
    // The one image on the card whose raycasts stay on. It is the select button's graphic, and
    // switching it off would leave no image to catch the tap.
    Engine::Image& face = Style::AddImage(faceRect.GetGameObject(), CardFace, 34.0f);

    Engine::RectTransform& background = Style::CreateStretched(scene, "HighlightBackground", card);
    background.Stretch(glm::vec4(8.0f));
    Style::AddImage(background.GetGameObject(), CardGlow, 28.0f).RaycastTarget = false;
    background.GetGameObject().SetActive(false);
    item._highlightBackground = &background.GetGameObject();

    Engine::Image& stage = Rounded(scene, "IconStage", card, {300.0f, 196.0f}, glm::vec4(0.9f, 0.93f, 0.97f, 1.0f),
                                   28.0f, {0.0f, 82.0f});
    item._icon = &Rounded(scene, "Icon", stage.GetGameObject(), glm::vec2(190.0f), glm::vec4(1.0f), 0.0f);
    item._iconGlyph = &Glyphs(scene, "IconGlyph", stage.GetGameObject(), 0, 130.0f, glm::vec4(1.0f), glm::vec2(0.0f));
    // Replaces the outline from Glyphs with a wider, fainter one to suit the large size.
    item._iconGlyph->OutlineStyle = Engine::Text::Outline{glm::vec4(0.0f, 0.0f, 0.0f, 0.25f), 4.0f};

    item._name = &Style::CreateLabel(scene, "Name", card, "", 34.0f, Colors::TextDark, {330.0f, 50.0f}, {0.0f, -45.0f});
    // The gold and gem icons occupy the same spot beside the reward amount. Both are created
    // active, so whoever fills the card has to hide the one that does not apply.
    item._iconGold = &Glyphs(scene, "IconGold", card, Glyph::Coins, 34.0f, GoldColor, {-135.0f, -100.0f}).GetGameObject();
    item._iconGem = &Glyphs(scene, "IconGem", card, Glyph::Gem, 34.0f, GemColor, {-135.0f, -100.0f}).GetGameObject();
    item._coinReward = &Style::CreateLabel(scene, "CoinReward", card, "", 30.0f, Colors::TextDark, {110.0f, 44.0f},
                                           {-55.0f, -100.0f});
    item._coinReward->Alignment = Engine::TextAnchor::MiddleLeft;
    Glyphs(scene, "IconExp", card, Glyph::Star, 32.0f, Colors::Confirm, {35.0f, -100.0f});
    item._expReward = &Style::CreateLabel(scene, "ExpReward", card, "", 30.0f, Colors::TextDark, {110.0f, 44.0f},
                                          {115.0f, -100.0f});
    item._expReward->Alignment = Engine::TextAnchor::MiddleLeft;

    // Created after the face, picture, name and rewards, so it dims them. The level pill, counter,
    // free copies and new tag come later and stay clear above it; keep that order, or the level
    // would be dimmed too.
    Engine::RectTransform& lock = Style::CreateStretched(scene, "LockItem", card);
    Style::AddImage(lock.GetGameObject(), Locked, 34.0f).RaycastTarget = false;
    Glyphs(scene, "Padlock", lock.GetGameObject(), Glyph::Lock, 96.0f, Colors::TextLight, {0.0f, 82.0f});
    item._lockItem = &lock.GetGameObject();

    Engine::Image& levelPill = Rounded(scene, "LevelPill", card, {170.0f, 46.0f}, Pill, 23.0f, {0.0f, -155.0f});
    item._level = &Style::CreateLabel(scene, "Level", levelPill.GetGameObject(), "", 28.0f, Colors::TextLight,
                                      {170.0f, 46.0f});

    Engine::Image& counter = Rounded(scene, "AmountFree", card, {110.0f, 46.0f}, Pill, 23.0f);
    // Pinned to the top right corner with an inward offset, unlike the new tag, which is pinned to
    // the top left with an outward one and so overhangs the card.
    Pin(*counter.Rect(), {1.0f, 1.0f}, {-14.0f, -14.0f});
    item._amountFreeFrame = &counter.GetGameObject();
    item._amountFree = &Style::CreateLabel(scene, "AmountFreeText", counter.GetGameObject(), "", 28.0f,
                                           Colors::TextLight, {110.0f, 46.0f});

    Engine::Image& free = Rounded(scene, "FreeCopies", card, {150.0f, 44.0f}, FreeGreen, 22.0f, {90.0f, 0.0f});
    item._freeCopies = &free.GetGameObject();
    item._freeCopiesText = &Outlined(Style::CreateLabel(scene, "FreeCopiesText", free.GetGameObject(), "", 26.0f,
                                                        Colors::TextLight, {150.0f, 44.0f}),
                                     glm::vec4(0.1f, 0.35f, 0.12f, 1.0f), 2.0f);

    Engine::Image& tag = Rounded(scene, "TagNew", card, glm::vec2(84.0f), NewRed, 42.0f);
    Pin(*tag.Rect(), {0.0f, 1.0f}, {-16.0f, 16.0f});
    Outlined(Style::CreateLabel(scene, "New", tag.GetGameObject(), "新", 40.0f, Colors::TextLight, glm::vec2(84.0f)),
             glm::vec4(0.5f, 0.08f, 0.06f, 1.0f), 2.5f);
    item._tagNew = &tag.GetGameObject();

    // Added last, once the face it uses as its graphic exists. The button belongs to the root, so
    // it stands for the whole card and not just the face.
    auto& select = card.AddComponent<Engine::Button>();
    select.TargetGraphic = &face;
    select.PressedScale = 0.96f;
    item._select = &select;
    return item;
}

// The title band: store sign, name, balances and the close button.
void AddHeader(Engine::Scene& scene, Engine::GameObject& panel, BuildingShop& shop) {
    // The header row is centred at y 400 because the body's top edge is at -50 + 390 = 340 and the
    // panel's at 460, which leaves a 120 unit band.
    Glyphs(scene, "TitleIcon", panel, Glyph::Store, 58.0f, Colors::TextLight, {-790.0f, 400.0f});
    Engine::Text& title = Style::CreateLabel(scene, "Title", panel, "建筑商店", 62.0f, Colors::TextLight,
                                             {500.0f, 90.0f}, {-480.0f, 400.0f});
    title.Alignment = Engine::TextAnchor::MiddleLeft;
    Outlined(title, glm::vec4(0.10f, 0.26f, 0.50f, 1.0f), 4.0f);

    // Makes one balance pill and returns its number label, which shows "0" until the shop writes
    // to it. The pills are 250 wide, so centres at 200 and 480 leave a gap of 30 between them.
    auto balance = [&](const char* name, char32_t glyph, glm::vec4 color, float x) {
        Engine::Image& pill = Rounded(scene, name, panel, {250.0f, 74.0f}, glm::vec4(0.08f, 0.18f, 0.36f, 0.55f),
                                      37.0f, {x, 400.0f});
        Glyphs(scene, "Icon", pill.GetGameObject(), glyph, 40.0f, color, {-90.0f, 0.0f});
        Engine::Text& amount = Style::CreateLabel(scene, "Amount", pill.GetGameObject(), "0", 34.0f,
                                                  Colors::TextLight, {160.0f, 60.0f}, {25.0f, 0.0f});
        return &Outlined(amount, glm::vec4(0.05f, 0.1f, 0.2f, 1.0f), 2.0f);
    };
    shop._goldBalance = balance("GoldBalance", Glyph::Coins, GoldColor, 200.0f);
    shop._gemBalance = balance("GemBalance", Glyph::Gem, GemColor, 480.0f);

    Engine::RectTransform& closeRect = Style::CreateRect(scene, "_goBack", panel, glm::vec2(104.0f), {800.0f, 400.0f});
    Engine::GameObject& close = closeRect.GetGameObject();
    Engine::Image& rim = Style::AddImage(close, Colors::TextLight, 52.0f);
    Engine::RectTransform& faceRect = Style::CreateStretched(scene, "Face", close);
    // The inset leaves a ring 7 units wide of the light rim visible, and the radius shrinks with
    // it, 52 - 7 = 45. The rim takes the touches, so the ring is part of the button too.
    faceRect.Stretch(glm::vec4(7.0f));
    Style::AddImage(faceRect.GetGameObject(), Colors::Cancel, 45.0f).RaycastTarget = false;
    Glyphs(scene, "Icon", close, Glyph::Xmark, 56.0f, Colors::TextLight, glm::vec2(0.0f));
    auto& button = close.AddComponent<Engine::Button>();
    button.TargetGraphic = &rim;
    button.PressedScale = 0.9f;
    button.ReportName = "_goBack";
    shop._goBack = &button;
}

void AddTabs(Engine::Scene& scene, Engine::GameObject& panel, BuildingShop& shop) {
    // The id picks the name, colour and position, and pushing in id order keeps entry k of
    // _tabBuilding the tab with id k. Centres run from -740 to -740 + 226 * 4 = 164.
    for (int id = 0; id < 5; ++id) {
        const glm::vec2 at{-740.0f + 226.0f * static_cast<float>(id), 278.0f};
        // Created before the button so that it lies behind it. It is 222 by 104 against 200 by 84,
        // which leaves a rim of 11 units at the sides and 10 above and below.
        Engine::Image& glow = Rounded(scene, "TabHighlight", panel, {222.0f, 104.0f}, PlayWidgets::Selected, 34.0f, at);
        glow.GetGameObject().SetActive(false);
        Engine::Button& button = Style::CreateButton(scene, "TabBuilding" + std::to_string(id), panel, TabNames[id],
                                                     {200.0f, 84.0f}, ShopTabColor(id), at);
        button.ReportName = "TabBuilding" + std::to_string(id);
        auto& tab = button.GetGameObject().AddComponent<TabBuilding>();
        tab._id = id;
        tab._button = &button;
        tab.Highlight = &glow.GetGameObject();
        shop._tabBuilding.push_back(&tab);
    }
}

void AddCardList(Engine::Scene& scene, Engine::GameObject& panel, BuildingShop& shop) {
    Rounded(scene, "ListWell", panel, {1160.0f, 660.0f}, Well, 30.0f, {-275.0f, -102.0f});
    Engine::ScrollRect& list = Style::CreateScrollList(scene, "_scrollRectItemCollection", panel, {1150.0f, 648.0f},
                                                       CardSpacing, {-275.0f, -102.0f});
    // CreateScrollList has to supply this layout group on the content, as it is used without a
    // null check. The settings below turn the list into a grid.
    auto* layout = list.Content->GetComponent<Engine::LayoutGroup>();
    layout->Layout = Engine::LayoutGroup::Kind::Grid;
    layout->CellSize = CardSize;
    layout->Spacing = glm::vec2(CardSpacing);
    // Three cards need 3 * 350 + 2 * 24 = 1098 units, which fits the list's width of 1150. A
    // fourth column would need 1472.
    layout->Columns = 3;
    layout->Padding = {0.0f, 0.0f, 22.0f, 22.0f};
    shop._scrollRectItemCollection = &list;
    shop._content = &list.Content->GetGameObject();
    // Captures the scene by reference, so the scene must outlive the shop's last use of this
    // function. Each call makes a new card under the given parent, and nothing here reuses or
    // destroys old ones.
    shop._uiItemBuilding = [&scene](Engine::GameObject& parent) -> ShopBuildingItem& { return MakeCard(scene, parent); };
}

// The selected building: name, picture, block count and the build button.
void AddDetail(Engine::Scene& scene, Engine::GameObject& panel, BuildingShop& shop) {
    // Spans x 315 to 855, just right of the list well, which ends at 305. Both end at y -432, so
    // moving or resizing one calls for the same change in the other.
    Engine::Image& detail = Rounded(scene, "Detail", panel, {540.0f, 760.0f}, CardFace, 36.0f, {585.0f, -52.0f});
    Engine::GameObject& root = detail.GetGameObject();
    shop._previewName = &Style::CreateLabel(scene, "PreviewName", root, "", 44.0f, Colors::TextDark, {500.0f, 70.0f},
                                            {0.0f, 325.0f});
    Engine::Image& stage = Rounded(scene, "PreviewStage", root, glm::vec2(360.0f), glm::vec4(0.9f, 0.93f, 0.97f, 1.0f),
                                   40.0f, {0.0f, 100.0f});
    shop._previewBuildingIcon = &Rounded(scene, "_previewBuildingIcon", stage.GetGameObject(), glm::vec2(320.0f),
                                         glm::vec4(1.0f), 0.0f);
    shop._previewBuildingGlyph = &Glyphs(scene, "PreviewGlyph", stage.GetGameObject(), 0, 210.0f, glm::vec4(1.0f),
                                         glm::vec2(0.0f));
    shop._previewBuildingGlyph->OutlineStyle = Engine::Text::Outline{glm::vec4(0.0f, 0.0f, 0.0f, 0.25f), 6.0f};

    Engine::Image& blocks = Rounded(scene, "BlockCount", root, {400.0f, 70.0f}, Well, 35.0f, {0.0f, -130.0f});
    Glyphs(scene, "Icon", blocks.GetGameObject(), Glyph::Cubes, 38.0f, Colors::Dirt, {-150.0f, 0.0f}, false);
    Engine::Text& caption = Style::CreateLabel(scene, "Caption", blocks.GetGameObject(), "方块", 32.0f,
                                               Colors::TextDark, {120.0f, 60.0f}, {-60.0f, 0.0f});
    caption.Alignment = Engine::TextAnchor::MiddleLeft;
    // Right aligned in a box from x 0 to 180, while the caption's box ends at 0, so a longer count
    // grows leftwards towards the caption without shifting its last digit.
    shop._amountBlock = &Style::CreateLabel(scene, "_amountBlock", blocks.GetGameObject(), "", 36.0f, Colors::TextDark,
                                            {180.0f, 60.0f}, {90.0f, 0.0f});
    shop._amountBlock->Alignment = Engine::TextAnchor::MiddleRight;

    Engine::Button& purchase = Style::CreateButton(scene, "_purchase", root, "", {440.0f, 160.0f}, Colors::Play,
                                                   {0.0f, -270.0f});
    purchase.ReportName = "_purchase";
    Engine::GameObject& button = purchase.GetGameObject();
    // Relies on CreateButton naming its children "Label" and "Face". Neither lookup is checked for
    // null, so renaming them there breaks this builder.
    shop._textPurchase = button.FindChild("Label")->GetComponent<Engine::Text>();
    shop._textPurchase->FontSize = 48.0f;
    shop._textPurchase->LineSpacing = 1.05f;
    // As on the cards, both coin icons share one spot and start active, so the shop must show the
    // one that matches the price.
    shop._iconPurchaseGold = &Glyphs(scene, "IconPurchaseGold", button, Glyph::Coins, 40.0f, GoldColor,
                                     {-85.0f, -30.0f}).GetGameObject();
    shop._iconPurchaseGem = &Glyphs(scene, "IconPurchaseGem", button, Glyph::Gem, 40.0f, GemColor, {-85.0f, -30.0f})
                                 .GetGameObject();
    shop._purchase = &purchase;

    // Over the button's face and under its words, which stay readable.
    Engine::RectTransform& lock = Style::CreateStretched(scene, "_lockBuyBuilding", *button.FindChild("Face"));
    // Raycasts are off, so the lock only looks closed: a tap still reaches the button, and the
    // shop's own level check has to refuse the purchase.
    Style::AddImage(lock.GetGameObject(), glm::vec4(0.46f, 0.46f, 0.5f, 0.92f), 54.0f).RaycastTarget = false;
    Glyphs(scene, "Padlock", lock.GetGameObject(), Glyph::Lock, 50.0f, Colors::TextLight, {-165.0f, 0.0f});
    lock.GetGameObject().SetActive(false);
    shop._lockBuyBuilding = &lock.GetGameObject();
}

// Parents the hint to the canvas and not to the shop's root, so it can stay visible over the world
// after the shop is hidden. It starts inactive.
Engine::GameObject& AddHandHint(Engine::Scene& scene, Engine::GameObject& canvas) {
    Engine::RectTransform& root = Style::CreateRect(scene, "HandTouchAnimation", canvas, {520.0f, 260.0f});
    Engine::GameObject& hint = root.GetGameObject();
    Engine::Text& hand = Glyphs(scene, "Hand", hint, Glyph::HandPointer, 120.0f, Colors::TextLight, {0.0f, 40.0f});
    Outlined(hand, Colors::Outline, 5.0f);
    Engine::Text& caption = Style::CreateLabel(scene, "Caption", hint, "点击地面放置建筑", 40.0f, Colors::TextLight,
                                               {520.0f, 60.0f}, {0.0f, -80.0f});
    Outlined(caption, Colors::Outline, 3.5f);
    auto& bob = hint.AddComponent<TapHint>();
    bob.SetRest({0.0f, -120.0f});
    // TapHint applies the rest point only from its first update on, so the rect gets the same
    // position here. Keep the two values equal, or the hint jumps when it appears.
    root.AnchoredPosition = {0.0f, -120.0f};
    hint.SetActive(false);
    return hint;
}
}  // namespace

BuildingShopScreen AddBuildingShop(Engine::Scene& scene, Engine::GameObject& canvas, UIManager& ui) {
    BuildingShopScreen made;
    Engine::GameObject& root = Style::CreateStretched(scene, "BuildingShop", canvas).GetGameObject();
    // Done before the shop component is added, so the component joins an inactive object while its
    // widget fields are still null.
    root.SetActive(false);  // the stack shows it
    BuildingShop& shop = root.AddComponent<BuildingShop>();
    shop.TrackingFromUIStack = Analytics::FROM::_building_shop;
    ui._prefabUIStack.push_back(&shop);
    made.Shop = &shop;

    // The dimmed world behind takes the touches that miss the panel.
    Style::AddImage(Style::CreateStretched(scene, "Backdrop", root).GetGameObject(), Colors::Dim);
    // The frame sits 70 units above the canvas centre. The body inside it leaves 20 units of frame
    // at the sides and bottom and the taller header band on top.
    Engine::Image& frame = Style::CreatePanel(scene, "Panel", root, {1780.0f, 920.0f}, Frame, 48.0f, {0.0f, 70.0f});
    Engine::GameObject& panel = frame.GetGameObject();
    Rounded(scene, "Body", panel, {1740.0f, 780.0f}, Colors::Panel, 38.0f, {0.0f, -50.0f});

    // These need the body to exist already, since it would cover whatever was created before it.
    // Each fills different shop fields.
    AddHeader(scene, panel, shop);
    AddTabs(scene, panel, shop);
    AddCardList(scene, panel, shop);
    AddDetail(scene, panel, shop);

    made.HandTouchAnimation = &AddHandHint(scene, canvas);
    shop._handTouchAnimation = made.HandTouchAnimation;
    return made;
}

}  // namespace Brickvale
