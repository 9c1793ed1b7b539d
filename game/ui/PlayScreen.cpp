/*
 * Builds the play screen's widgets in code and hands them to the components that run them.
 * AddPlayScreen is the entry: it creates the controller, touch widgets, HUD, inventory and toolbar
 * in that order, and the helpers above it fill in the pointers those components use. The order
 * matters, because later siblings lie above earlier ones and because some steps use what earlier
 * ones made. Widgets not needed at the start are created hidden rather than left out, so their
 * pointers are already set.
 */
#include "game/ui/PlayScreen.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/BasicWidgets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/input/DualTouchController.h"
#include "game/input/SelectAndHoldButton.h"
#include "game/input/TouchJoystick.h"
#include "game/input/UIStackForController.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStyle.h"
#include "game/ui/InventoryManager.h"
#include "game/ui/ItemUI.h"
#include "game/ui/PlaceHolder.h"
#include "game/ui/PlayScreenLayout.h"
#include "game/ui/PlayScreenWidgets.h"
#include "game/ui/PlayerHud.h"
#include "game/ui/TabInventory.h"
#include "game/ui/ToolBar.h"

namespace Brickvale {
namespace {
namespace Style = UIStyle;
using PlayWidgets::IconButton;
using PlayWidgets::Pin;

// Font Awesome 6 solid glyphs.
namespace Glyph {
// These code points lie in Unicode's private use area, so they show as these icons only in the
// icon font.
constexpr char32_t ArrowUp = 0xf062, Plane = 0xf072, PlaneSlash = 0xe069, ChevronUp = 0xf077, ChevronDown = 0xf078;
constexpr char32_t Fist = 0xf6de, Cubes = 0xf1b3, Eye = 0xf06e, Video = 0xf03d, Hammer = 0xf6e3, Store = 0xf54e;
constexpr char32_t Gear = 0xf013, Map = 0xf279, Xmark = 0xf00d, Check = 0xf00c, Trash = 0xf1f8, Coins = 0xf51e;
// Plus is the exception here: it is the ordinary ASCII plus sign.
constexpr char32_t Gem = 0xf3a5, Boxes = 0xf468, HandPointer = 0xf25a, Plus = 0x2b, Star = 0xf005;
}  // namespace Glyph

// Anchors are fractions of the parent, with x to the right and y up. An offset that moves inward
// from the right or top edge is therefore negative: {-40, 40} at BottomRight is 40 units in and 40
// up.
constexpr glm::vec2 BottomLeft{0.0f, 0.0f}, BottomRight{1.0f, 0.0f}, TopLeft{0.0f, 1.0f}, TopRight{1.0f, 1.0f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f}, TopCentre{0.5f, 1.0f};

// One entry of "Tabs" in the file. Id also serves as the tab's index in the highlight list, so it
// need not match the entry's place in the file.
struct TabEntry {
    int Id = 0;
    std::string NamePack;
};

// The inventory's tabs from content/ui/inventory.json; one tab for every
// block when the file is missing or malformed.
std::vector<TabEntry> LoadTabs(std::string& title) {
    const auto file = Engine::ContentFolder() / "ui" / "inventory.json";
    std::vector<TabEntry> tabs;
    try {
        std::ifstream in(file);
        // A file that does not open is turned into an exception, so that missing and malformed
        // files take the same path below.
        if (!in) throw std::runtime_error("cannot open the file");
        const nlohmann::json root = nlohmann::json::parse(in);
        // The title is optional and becomes empty when absent, whereas Tabs and both fields of
        // every tab are required.
        title = root.value("Title", std::string());
        for (const auto& tab : root.at("Tabs")) tabs.push_back({tab.at("Id").get<int>(), tab.at("NamePack").get<std::string>()});
    } catch (const std::exception& e) {
        Engine::Log::error("Inventory tabs in {}: {}; showing one tab", file.string(), e.what());
        // Assigning replaces any tabs read before the error, so one bad entry gives the single
        // fallback tab and not a partial list. A title that was already read is kept.
        tabs = {{0, ""}};
    }
    return tabs;
}

// Makes a full-canvas root for a screen of the UI stack. The HUD does not use it, because it has
// to be visible from the start.
Engine::GameObject& ScreenRoot(Engine::Scene& scene, const char* name, Engine::GameObject& canvas) {
    Engine::GameObject& object = Style::CreateStretched(scene, name, canvas).GetGameObject();
    object.SetActive(false);  // the stack shows it
    return object;
}

// A corner radius of half the side turns the square into a disc: size 120 gets radius 60. It takes
// no touches, so it can lie on a button or joystick without blocking it.
Engine::Image& Circle(Engine::Scene& scene, const char* name, Engine::GameObject& parent, float size, glm::vec4 color) {
    Engine::Image& image = Style::AddImage(Style::CreateRect(scene, name, parent, glm::vec2(size)).GetGameObject(), color,
                                           size * 0.5f);
    image.RaycastTarget = false;
    return image;
}

// The floating joystick: an invisible zone over the bottom-left corner takes
// the finger (so it never turns the view), and the widget follows it.
TouchJoystick& AddJoystick(Engine::Scene& scene, Engine::GameObject& screen, Engine::Canvas& canvas) {
    Engine::RectTransform& zone = Style::CreateStretched(scene, "JoystickZone", screen);
    // The anchors are fractions of the screen, so the zone scales with it: about 29% of the width
    // and 40% of the height.
    zone.SetAnchors({0.0f, 0.0f}, {1.0f / 3.5f, 1.0f / 2.5f});
    // The image has no visible colour but is still a touch target; without it the zone could not
    // receive the finger.
    Style::AddImage(zone.GetGameObject(), glm::vec4(0.0f));

    Engine::RectTransform& widget = Style::CreateRect(scene, "Joystick", screen, glm::vec2(300.0f));
    widget.AnchorMin = widget.AnchorMax = BottomLeft;
    widget.AnchoredPosition = {260.0f, 220.0f};
    // Neither the disc nor the knob takes touches, so a finger put down on them still reaches the
    // zone underneath.
    Style::AddImage(widget.GetGameObject(), PlayWidgets::Glass, 150.0f).RaycastTarget = false;
    Engine::Image& knob = Circle(scene, "Knob", widget.GetGameObject(), 120.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));

    // The component sits on the zone, which gets the touches, and is given the widget and knob as
    // separate rectangles to move.
    auto& joystick = zone.GetGameObject().AddComponent<TouchJoystick>();
    joystick._joystick.RectTransform = &widget;
    joystick._joystick.Knob = knob.Rect();
    joystick._canvas = &canvas;
    return joystick;
}

// The right-hand controls stand in two columns inside 360 units of the
// right edge (PlayScreenLayout::RightControls, which the first-person hands
// keep clear of), so they stay clear of the toolbar on the narrowest screen
// (4:3) and below the side buttons on the shortest (21:9). Column A, at
// the edge: jump (or fly down) with fly up above it. Column B: fly on/off,
// the mode button and the camera button.
void AddCommandButtons(Engine::Scene& scene, Engine::GameObject& screen, DualTouchController& input) {
    input._buttonJump = &IconButton(scene, "ButtonJump", screen, Glyph::ArrowUp, 170.0f, BottomRight, {-40.0f, 40.0f});
    input._buttonActiveFly = &IconButton(scene, "ButtonActiveFly", screen, Glyph::Plane, 120.0f, BottomRight,
                                         {-230.0f, 40.0f});

    // The group holds all three flying buttons, so showing or hiding this one object switches them
    // together. Its left edge is at -40 - 310 = -350, the same as that of the fly-on button at
    // -230 - 120.
    Engine::RectTransform& flyGroup = Style::CreateRect(scene, "JoystickFly", screen, {310.0f, 340.0f});
    Pin(flyGroup, BottomRight, {-40.0f, 40.0f});
    input._joystickFly = &flyGroup.GetGameObject();
    // Type 1 is up and type 2 is down. Both are 150 high in a group of 340, at its top and bottom,
    // which leaves 40 units between them.
    for (int type : {1, 2}) {
        Engine::Button& button = IconButton(scene, type == 1 ? "ButtonFlyUp" : "ButtonFlyDown", flyGroup.GetGameObject(),
                                            type == 1 ? Glyph::ChevronUp : Glyph::ChevronDown, 150.0f, {1.0f, type == 1 ? 1.0f : 0.0f},
                                            {-10.0f, 0.0f});
        auto& hold = button.GetGameObject().AddComponent<SelectAndHoldButton>();
        hold.DualTouchController = &input;
        // The same number that chose the glyph and position tells the hold button which direction
        // it stands for.
        hold._typeAction = type;
        // At 160 the glow reaches 5 units past the 150 button on each side, and it stays hidden
        // until the button needs it.
        Engine::Image& glow = Circle(scene, "Highlight", button.GetGameObject(), 160.0f, glm::vec4(1.0f, 0.9f, 0.4f, 0.35f));
        glow.GetGameObject().SetActive(false);
        hold._highlight = &glow.GetGameObject();
    }
    // Where the fly-on button was, so switching back is under the same thumb.
    input._buttonDeactiveFly = &IconButton(scene, "ButtonDeactiveFly", flyGroup.GetGameObject(), Glyph::PlaneSlash,
                                           110.0f, BottomLeft, {0.0f, 5.0f});
    // Flying starts off, so jump and fly-on are visible first in the place this group covers.
    flyGroup.GetGameObject().SetActive(false);

    // Only the button of the mode that is not active shows.
    input._buttonHit = &IconButton(scene, "ButtonHit", screen, Glyph::Fist, 130.0f, BottomRight, {-230.0f, 200.0f});
    input._buttonBuilding = &IconButton(scene, "ButtonBuilding", screen, Glyph::Cubes, 130.0f, BottomRight,
                                        {-230.0f, 200.0f});
    // Both mode buttons share one position, so one of them has to be hidden at any time; at the
    // start the hit button shows.
    input._buttonBuilding->GetGameObject().SetActive(false);
    // It shows the view a press switches to: third person while in first.
    input._buttonChangeView = &IconButton(scene, "ButtonChangeView", screen, Glyph::Video, 110.0f, BottomRight,
                                          {-240.0f, 360.0f});
    // The controller gets the icon and both glyphs, so it can change the picture without making a
    // new button.
    input._iconChangeView = PlayWidgets::IconOf(*input._buttonChangeView);
    input._glyphFirstPerson = Glyph::Eye;
    input._glyphThirdPerson = Glyph::Video;

    // Commands whose screens this world does not have yet stay hidden.
    auto hidden = [&](const char* name, char32_t glyph, glm::vec2 anchor, glm::vec2 offset) {
        // The button is fully built before it is hidden, so the controller's pointer is never null
        // and showing it later needs no further setup.
        Engine::Button& button = IconButton(scene, name, screen, glyph, 110.0f, anchor, offset);
        button.GetGameObject().SetActive(false);
        return &button;
    };
    input._buttonBuildingModel = hidden("ButtonBuildingModel", Glyph::Hammer, BottomRight, {-380.0f, 200.0f});
    input._buttonBuildingShop = hidden("ButtonBuildingShop", Glyph::Store, TopRight, {-40.0f, -170.0f});
    input._buttonSetting = hidden("ButtonSetting", Glyph::Gear, TopRight, {-40.0f, -300.0f});
    input._buttonOpenMiniMap = hidden("ButtonOpenMiniMap", Glyph::Map, TopRight, {-180.0f, -170.0f});
    // The open and close map buttons share one spot, so they are meant to be shown one at a time.
    input._buttonCloseMiniMap = hidden("ButtonCloseMiniMap", Glyph::Xmark, TopRight, {-180.0f, -170.0f});
    input._finishBuildingButton = hidden("FinishBuildingButton", Glyph::Check, TopCentre, {-80.0f, -150.0f});
    input._removeBuildingButton = hidden("RemoveBuildingButton", Glyph::Trash, TopCentre, {80.0f, -150.0f});

    Engine::Slider& progress = Style::CreateProgressBar(scene, "SliderProgress", screen, {520.0f, 34.0f});
    Pin(*progress.GetComponent<Engine::RectTransform>(), TopCentre, {0.0f, -60.0f});
    input._sliderProgress = &progress;
    // The text is a child of the bar, so hiding the bar below hides it too.
    input._textProgress = &Style::CreateLabel(scene, "TextProgress", progress.GetGameObject(), "", 26.0f,
                                              Style::Colors::TextLight, {520.0f, 34.0f});
    progress.GetGameObject().SetActive(false);

    Engine::Text& debug = Style::CreateLabel(scene, "Debug", screen, "", 22.0f, Style::Colors::TextLight, {300.0f, 60.0f});
    Pin(*debug.GetComponent<Engine::RectTransform>(), TopLeft, {30.0f, -190.0f});
    input._debug = &debug;
}

// Name, level and experience top left; gold and gems top right.
PlayerHud& AddHud(Engine::Scene& scene, Engine::GameObject& canvas) {
    // Created active, unlike the roots made by ScreenRoot, and outside the touch controls, so the
    // HUD does not depend on the touch scheme.
    Engine::GameObject& root = Style::CreateStretched(scene, "HUD", canvas).GetGameObject();
    PlayerHud& hud = root.AddComponent<PlayerHud>();

    Engine::Image& card = Style::CreatePanel(scene, "PlayerCard", root, {470.0f, 130.0f}, PlayWidgets::Glass, 40.0f);
    // The card only displays values, so touches on it pass through to what lies behind.
    card.RaycastTarget = false;
    Pin(*card.Rect(), TopLeft, {24.0f, -24.0f});
    Engine::Image& badge = Circle(scene, "LevelBadge", card.GetGameObject(), 104.0f, Style::Colors::Confirm);
    // The 104 badge in the 130 card leaves 13 units above and below, and the same 13 is used at
    // the left.
    Pin(*badge.Rect(), {0.0f, 0.5f}, {13.0f, 0.0f});
    Style::CreateLabel(scene, "Star", badge.GetGameObject(), Engine::IconText(Glyph::Star), 50.0f,
                       Style::Colors::TextLight, {104.0f, 104.0f});
    hud.NameText = &Style::CreateLabel(scene, "NameText", card.GetGameObject(), "", 32.0f, Style::Colors::TextLight,
                                       {200.0f, 50.0f});
    Pin(*hud.NameText->GetComponent<Engine::RectTransform>(), TopLeft, {135.0f, -14.0f});
    hud.NameText->Alignment = Engine::TextAnchor::MiddleLeft;
    hud.Level = &Style::CreateLabel(scene, "LevelText", card.GetGameObject(), "", 28.0f, Style::Colors::Confirm,
                                    {120.0f, 50.0f});
    Pin(*hud.Level->GetComponent<Engine::RectTransform>(), TopRight, {-20.0f, -14.0f});
    hud.Level->Alignment = Engine::TextAnchor::MiddleRight;
    hud.ExpSlider = &Style::CreateProgressBar(scene, "ExpSlider", card.GetGameObject(), {310.0f, 36.0f});
    // The name and the bar both start at 135, which clears the badge ending at 13 + 104 = 117.
    Pin(*hud.ExpSlider->GetComponent<Engine::RectTransform>(), BottomLeft, {135.0f, 18.0f});
    hud.ExpText = &Style::CreateLabel(scene, "ExpText", hud.ExpSlider->GetGameObject(), "", 24.0f,
                                      Style::Colors::TextLight, {310.0f, 36.0f});

    // Builds one balance: it returns the button and passes the amount's label back through text,
    // so one call fills two HUD fields.
    auto balance = [&](const char* name, const char* textName, char32_t glyph, glm::vec4 color, float offsetX, Engine::Text*& text) {
        Engine::Button& button = Style::CreateButton(scene, name, root, "", {260.0f, 80.0f}, PlayWidgets::Glass);
        Pin(*button.GetComponent<Engine::RectTransform>(), TopRight, {offsetX, -30.0f});
        Engine::Text& icon = Style::CreateLabel(scene, "Icon", button.GetGameObject(), Engine::IconText(glyph), 40.0f,
                                                color, {70.0f, 70.0f});
        Pin(*icon.GetComponent<Engine::RectTransform>(), {0.0f, 0.5f}, {8.0f, 0.0f});
        // The amount reads "0" until the HUD writes the real balance.
        text = &Style::CreateLabel(scene, textName, button.GetGameObject(), "0", 34.0f, Style::Colors::TextLight,
                                   {140.0f, 60.0f});
        Engine::Text& plus = Style::CreateLabel(scene, "Plus", button.GetGameObject(), Engine::IconText(Glyph::Plus), 36.0f,
                                                Style::Colors::Play, {50.0f, 60.0f});
        Pin(*plus.GetComponent<Engine::RectTransform>(), {1.0f, 0.5f}, {-8.0f, 0.0f});
        return &button;
    };
    // The gem button covers -290 to -30 from the right edge, so gold at -310 stands 20 units to
    // its left.
    hud.ToggleShopCoinGold = balance("GoldButton", "GoldText", Glyph::Coins, Style::Colors::Confirm, -310.0f, hud.GoldText);
    hud.ToggleShopCoinGem = balance("GemButton", "GemText", Glyph::Gem, Style::Colors::Fill, -30.0f, hud.GemText);
    hud.DebugText = &Style::CreateLabel(scene, "DebugText", root, "", 22.0f, Style::Colors::TextLight, {400.0f, 40.0f});
    Pin(*hud.DebugText->GetComponent<Engine::RectTransform>(), TopLeft, {30.0f, -160.0f});
    // It echoes which balance button was pressed ("gold", "gem") for debugging; the coin
    // shop's own tabs say it to the player.
    hud.DebugText->GetGameObject().SetActive(false);
    return hud;
}

// One block button: a hit area with the icon, the count and the frame.
ItemUI& MakeItemUI(Engine::Scene& scene, Engine::GameObject& parent, float size, bool withBackground) {
    // All measures derive from size, so the same button serves as a 150 inventory cell and a 116
    // toolbar slot. At 150 the icon is 105 wide, at 116 about 81.
    Engine::RectTransform& root = Style::CreateRect(scene, "ItemUI", parent, glm::vec2(size));
    Engine::GameObject& object = root.GetGameObject();
    // Without a background the image is transparent but must still exist, because it is the
    // button's touch area.
    Engine::Image& hit = Style::AddImage(object, withBackground ? PlayWidgets::Glass : glm::vec4(0.0f), size * 0.2f);
    Engine::RectTransform& frame = Style::CreateStretched(scene, "Highlight", object);
    // The negative inset lets the frame stand 6 units out on every side. It is created before the
    // icon and count, so it lies beneath them.
    frame.Stretch(glm::vec4(-6.0f));
    Style::AddImage(frame.GetGameObject(), PlayWidgets::Selected, size * 0.22f).RaycastTarget = false;
    frame.GetGameObject().SetActive(false);
    Engine::RectTransform& iconRect = Style::CreateRect(scene, "Icon", object, glm::vec2(size * 0.7f));
    Engine::Image& icon = Style::AddImage(iconRect.GetGameObject(), glm::vec4(1.0f));
    // Icon, frame and hit area overlap; with the icon and frame out of the way, touches go to the
    // hit area that carries the button.
    icon.RaycastTarget = false;
    Engine::Text& count = Style::CreateLabel(scene, "Count", object, "0", size * 0.24f, Style::Colors::TextLight,
                                             {size * 0.8f, size * 0.3f});
    Pin(*count.GetComponent<Engine::RectTransform>(), {1.0f, 0.0f}, {-6.0f, 4.0f});
    count.Alignment = Engine::TextAnchor::MiddleRight;
    count.OutlineStyle = Engine::Text::Outline{Style::Colors::Outline, 2.5f};

    auto& button = object.AddComponent<Engine::Button>();
    button.TargetGraphic = &hit;
    // The component gets direct pointers to its parts, so a part added to this button also has to
    // be assigned here.
    auto& item = object.AddComponent<ItemUI>();
    item._icon = &icon;
    item._text = &count;
    item._button = &button;
    item._highlight = &frame.GetGameObject();
    return item;
}

InventoryManager& AddInventory(Engine::Scene& scene, Engine::GameObject& canvas) {
    Engine::GameObject& root = ScreenRoot(scene, "InventoryManager", canvas);
    auto& inventory = root.AddComponent<InventoryManager>();
    inventory.TrackingFromUIStack = Analytics::FROM::NONE;
    inventory.PopupNameUIStack = Analytics::POP_UP_NAME::_inventory;

    // The backdrop covers the whole canvas and comes before the panel, so only touches outside the
    // panel land on it.
    Engine::GameObject& backdropObject = Style::CreateStretched(scene, "Backdrop", root).GetGameObject();
    Style::AddImage(backdropObject, Style::Colors::Dim);
    Engine::Button& backdrop = backdropObject.AddComponent<Engine::Button>();
    // A scale of 1 keeps the screen-sized backdrop from shrinking visibly when pressed.
    backdrop.PressedScale = 1.0f;
    inventory._otherCloseInventory = &backdrop;

    // Low and short enough to clear the balances above it on a 21:9 screen
    // and the toolbar below it.
    Engine::Image& panel = Style::CreatePanel(scene, "Panel", root, {1280.0f, 640.0f}, Style::Colors::Panel, 40.0f,
                                              {0.0f, 40.0f});
    std::string title;
    // LoadTabs also fills title, so it has to run before the title label is made.
    const std::vector<TabEntry> tabs = LoadTabs(title);
    Style::CreateLabel(scene, "Title", panel.GetGameObject(), title, 46.0f, Style::Colors::TextDark, {600.0f, 70.0f},
                       {0.0f, 270.0f});
    // The heading starts with the first tab's name; a file with an empty Tabs list is valid and
    // leaves it blank.
    inventory._namePack = &Style::CreateLabel(scene, "NamePack", panel.GetGameObject(),
                                              tabs.empty() ? "" : tabs.front().NamePack, 32.0f, Style::Colors::PanelEdge,
                                              {600.0f, 50.0f}, {0.0f, 222.0f});
    // The tabs stand at y 150, 30, -90 and -210. A fifth at -330 would be centred below the
    // panel's lower edge at -320.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // Four tabs fit down the panel's left side.
        const glm::vec2 at{-520.0f, 150.0f - static_cast<float>(i) * 120.0f};
        // The highlight is made before its button, so it lies behind it; 210 by 110 around 190 by
        // 90 shows as a rim of 10 units.
        Engine::Image& glow = Style::CreatePanel(scene, "TabHighlight", panel.GetGameObject(), {210.0f, 110.0f},
                                                 PlayWidgets::Selected, 28.0f, at);
        glow.RaycastTarget = false;
        glow.GetGameObject().SetActive(false);
        // The list is indexed by Id and grows as needed: Ids 0 and 2 give three entries with a
        // null at 1, so a reader has to allow for gaps.
        if (static_cast<int>(inventory._highlightTab.size()) <= tabs[i].Id) inventory._highlightTab.resize(static_cast<std::size_t>(tabs[i].Id) + 1);
        inventory._highlightTab[static_cast<std::size_t>(tabs[i].Id)] = &glow.GetGameObject();
        Engine::Button& button = Style::CreateButton(scene, "Tab" + std::to_string(tabs[i].Id), panel.GetGameObject(),
                                                     tabs[i].NamePack, {190.0f, 90.0f}, Style::Colors::Sky, at);
        auto& tab = button.GetGameObject().AddComponent<TabInventory>();
        tab.NamePack = tabs[i].NamePack;
        tab._id = tabs[i].Id;
        tab._button = &button;
        // This list keeps the order of the file, so its index is not the tab's Id.
        inventory._tabs.push_back(&tab);
    }

    Engine::ScrollRect& list = Style::CreateScrollList(scene, "List", panel.GetGameObject(), {960.0f, 460.0f}, 16.0f,
                                                       {110.0f, -50.0f});
    auto* layout = list.Content->GetComponent<Engine::LayoutGroup>();
    // The scroll list's own layout is switched to a grid. Five cells take 5 * 150 + 4 * 24 = 846
    // of the 960 units; a sixth would need 1020.
    layout->Layout = Engine::LayoutGroup::Kind::Grid;
    layout->CellSize = glm::vec2(150.0f);
    layout->Spacing = glm::vec2(24.0f);
    inventory._content = &list.Content->GetGameObject();
    // The inventory calls this for each block button it needs. The scene is captured by reference,
    // so it must outlive the inventory. The size of 150 matches the grid's cells.
    inventory._itemUIPrefab = [&scene](Engine::GameObject& parent) -> ItemUI& {
        return MakeItemUI(scene, parent, 150.0f, true);
    };

    // Inside the panel's corner: outside it, it would reach the gold button.
    Engine::Button& close = IconButton(scene, "CloseInventory", panel.GetGameObject(), Glyph::Xmark, 90.0f, TopRight,
                                       {-20.0f, -20.0f});
    inventory._closeInventory = &close;

    // Made last under the root, so the moving icon passes above the panel, and without touches of
    // its own, so it does not cover the target beneath it.
    Engine::RectTransform& flying = Style::CreateRect(scene, "TempItemUI", root, glm::vec2(100.0f));
    Style::AddImage(flying.GetGameObject(), glm::vec4(1.0f)).RaycastTarget = false;
    inventory._tempItemUI = &flying.GetGameObject();
    return inventory;
}

ToolBar& AddToolBar(Engine::Scene& scene, Engine::GameObject& canvas, InventoryManager& inventory) {
    Engine::GameObject& root = ScreenRoot(scene, "ToolBar", canvas);
    auto& toolBar = root.AddComponent<ToolBar>();
    // The toolbar keeps a pointer to the inventory, which is why AddPlayScreen builds the
    // inventory first.
    toolBar._inventoryManager = &inventory;
    // Four slots and the inventory button inside one strip, narrow enough
    // to leave the right-hand controls their room on a 4:3 screen.
    Engine::Image& strip =
        Style::CreatePanel(scene, "Strip", root, PlayScreenLayout::ToolBarStrip, PlayWidgets::Glass, 36.0f);
    Pin(*strip.Rect(), BottomCentre, {0.0f, PlayScreenLayout::ToolBarLift});
    for (int k = 0; k < 4; ++k) {
        // The centres are -300, -160, -20 and 120. Slots 130 wide at steps of 140 leave gaps of
        // 10, and the last slot ends at 185, with the inventory button to its right.
        Engine::RectTransform& slotRect = Style::CreateRect(scene, "PlaceHolder" + std::to_string(k), strip.GetGameObject(),
                                                            glm::vec2(130.0f), {-300.0f + 140.0f * static_cast<float>(k), 0.0f});
        Engine::GameObject& slotObject = slotRect.GetGameObject();
        // The faint background doubles as the touch area of the select button.
        Engine::Image& back = Style::AddImage(slotObject, glm::vec4(1.0f, 1.0f, 1.0f, 0.16f), 24.0f);
        Engine::RectTransform& frame = Style::CreateStretched(scene, "HighlightPlaceholder", slotObject);
        frame.Stretch(glm::vec4(-6.0f));
        Style::AddImage(frame.GetGameObject(), PlayWidgets::Selected, 28.0f).RaycastTarget = false;
        frame.GetGameObject().SetActive(false);
        auto& select = slotObject.AddComponent<Engine::Button>();
        select.TargetGraphic = &back;
        // At 116 in a 130 slot the block button leaves a rim of 7 units and covers most of the
        // select button. PlaceHolder enables just one of the two, depending on whether the
        // inventory is open.
        ItemUI& hand = MakeItemUI(scene, slotObject, 116.0f, false);
        auto& slot = slotObject.AddComponent<PlaceHolder>();
        slot.ItemUIHand = &hand;
        slot._buttonSelect = &select;
        slot._highlightPlaceholder = &frame.GetGameObject();
        // This is the block button's own icon and not a second image, so a change to one is seen
        // through both pointers.
        slot._itemIcon = hand._icon;
        // The position in this list follows the slots from left to right.
        toolBar.PlaceHolder.push_back(&slot);
    }
    toolBar._inventoryButton = &IconButton(scene, "InventoryButton", strip.GetGameObject(), Glyph::Boxes, 110.0f,
                                           {1.0f, 0.5f}, {-60.0f, 0.0f});
    return toolBar;
}
}  // namespace

// Fills a PlayScreen with pointers to components that live on scene objects, so the result is
// usable only as long as those objects exist. The canvas object must have an Engine::Canvas
// component, which is dereferenced without a check.
PlayScreen AddPlayScreen(Engine::Scene& scene, Engine::GameObject& canvas, UIManager& ui) {
    PlayScreen play;
    Engine::GameObject& screenObject = ScreenRoot(scene, "UIStackForController", canvas);
    play.Screen = &screenObject.AddComponent<UIStackForController>();
    play.Screen->TrackingFromUIStack = Analytics::FROM::_play_screen;
    // The play screen enters the UI manager's list before the inventory; keep this order when
    // adding a screen.
    ui._prefabUIStack.push_back(play.Screen);

    Engine::GameObject& controllerObject = scene.CreateObject("DualTouchController");
    play.Controller = &controllerObject.AddComponent<DualTouchController>();
    play.Controller->_uiManager = &ui;
    // If the curve cannot be loaded, the controller keeps the animation it was created with.
    if (auto curve = Engine::LoadCurve(Engine::ContentFolder() / "ui" / "curves.json", "ButtonAnimation"))
        play.Controller->ButtonAnimation = *curve;
    play.Screen->_dualTouchController = play.Controller;

    // The touch widgets show only with the touch scheme; the toolbar and HUD always.
    Engine::GameObject& touchControls = Style::CreateStretched(scene, "TouchControls", screenObject).GetGameObject();
    Engine::Runtime* runtime = Engine::Runtime::Current();
    const auto* launch = runtime ? runtime->Services().Get<Engine::LaunchOptions>() : nullptr;
    // Without a runtime or launch options the touch controls stay hidden, as they do when touch is
    // not requested. They are still built, so the controller's pointers are set either way.
    touchControls.SetActive(launch && launch->Touch);
    play.Joystick = &AddJoystick(scene, touchControls, *canvas.GetComponent<Engine::Canvas>());
    // Joystick and controller point at each other, so both links are needed.
    play.Joystick->_dualTouchController = play.Controller;
    play.Controller->_touchJoystick = play.Joystick;
    // This has to come before the shop marks, which are attached to the button it creates.
    AddCommandButtons(scene, touchControls, *play.Controller);
    // The shop button's marks: a red dot for an untried building, a pointing hand before the first visit.
    Engine::GameObject& shopButton = play.Controller->_buttonBuildingShop->GetGameObject();
    // The dot and the hand are children of the shop button, so neither can be seen while that
    // button is hidden, whatever their own state.
    Engine::Image& redDot = Circle(scene, "RedPointBuildingShop", shopButton, 30.0f, Style::Colors::Cancel);
    Pin(*redDot.Rect(), TopRight, {4.0f, 4.0f});
    play.Screen->_redPointBuildingShop = &redDot.GetGameObject();
    Engine::Text& hand = Style::CreateLabel(scene, "HandSelect", shopButton, Engine::IconText(Glyph::HandPointer), 60.0f,
                                            Style::Colors::TextLight, {80.0f, 80.0f}, {-90.0f, -40.0f});
    play.Screen->_handSelect = &hand.GetGameObject();
    play.Hud = &AddHud(scene, canvas);
    play.Hud->UIManager = &ui;

    // Made after the touch controls and the HUD, so the open inventory's backdrop lies over both.
    play.Inventory = &AddInventory(scene, canvas);
    ui._prefabUIStack.push_back(play.Inventory);
    play.Controller->_inventoryManager = play.Inventory;
    // Created last so its slots sit above the inventory's backdrop.
    play.ToolBar = &AddToolBar(scene, canvas, *play.Inventory);
    play.ToolBar->Init(&ui, -1);
    // The toolbar is not put in the manager's list itself. It is related to both screens instead,
    // so it belongs to play and to the open inventory alike.
    play.Screen->RelatedUI.push_back(play.ToolBar);
    play.Inventory->RelatedUI.push_back(play.ToolBar);
    return play;
}

}  // namespace Brickvale
