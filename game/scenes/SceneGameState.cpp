/*
 * Assembles the part of a scene that shows and keeps the player's state: a canvas with the screen
 * stack, a HUD, the popups and the data manager. AddGameState picks either the full play screen or
 * a bare home screen with its own HUD, and from there both ways run the same wiring. Popups need
 * the HUD, and the data manager needs the popups, so the order is screens, popups, then data. The
 * returned struct holds plain pointers into the scene for the builder to connect further.
 */
#include "game/scenes/SceneGameState.h"

#include "engine/core/Scene.h"
#include "engine/ui/BasicWidgets.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStyle.h"
#include "game/state/DataManager.h"
#include "game/input/BackKey.h"
#include "game/input/DualTouchController.h"
#include "game/ui/CoinShop.h"
#include "game/ui/DataManagerPopups.h"
#include "game/ui/PlayerHud.h"
#include "game/ui/CompleteBuilding.h"
#include "game/ui/FinishBuilding.h"
#include "game/ui/RemoveBuilding.h"
#include "game/ui/LevelUpNotice.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/RunOutBlock.h"

namespace Brickvale::Scenes {
namespace {
// Creates a full-size screen and appends it to the UI manager's stack list, so the order of calls
// is the order in that list. The object is switched off before the component is added, so the
// component never joins an active object.
template <typename Screen>
Screen& AddScreen(Engine::Scene& scene, Engine::GameObject& canvas, const char* name, UIManager& ui) {
    Engine::GameObject& object = UIStyle::CreateStretched(scene, name, canvas).GetGameObject();
    object.SetActive(false);  // the stack shows it
    Screen& screen = object.AddComponent<Screen>();
    ui._prefabUIStack.push_back(&screen);
    return screen;
}

// Anchors and pivot share one point, so the offset runs from the parent's corner to the same
// corner of the rect. With anchor {1, 1}, size 520 by 90 and offset {-24, -24}, the panel ends 24
// short of the right and top edges and its left side is 544 from the right.
Engine::RectTransform& Corner(Engine::Scene& scene, const char* name, Engine::GameObject& parent, glm::vec2 anchor,
                              glm::vec2 size, glm::vec2 offset) {
    Engine::RectTransform& rect = UIStyle::CreateRect(scene, name, parent, size);
    rect.SetAnchors(anchor, anchor);
    rect.Pivot = anchor;
    rect.AnchoredPosition = offset;
    return rect;
}

// Name, level and experience at the top left; gold and gems at the top right.
PlayerHud& AddHud(Engine::Scene& scene, Engine::GameObject& canvas) {
    using namespace UIStyle;
    Engine::GameObject& hud = CreateStretched(scene, "HUD", canvas).GetGameObject();
    PlayerHud& refs = hud.AddComponent<PlayerHud>();

    Engine::GameObject& player = Corner(scene, "PlayerPanel", hud, {0.0f, 1.0f}, {420.0f, 150.0f}, {24.0f, -24.0f}).GetGameObject();
    AddImage(player, Colors::Panel, 28.0f);
    refs.NameText = &CreateLabel(scene, "NameText", player, "", 34.0f, Colors::TextDark, {380.0f, 44.0f}, {0.0f, 44.0f});
    refs.Level = &CreateLabel(scene, "LevelText", player, "", 30.0f, Colors::TextDark, {380.0f, 40.0f}, {0.0f, 4.0f});
    refs.ExpSlider = &CreateProgressBar(scene, "ExpSlider", player, {380.0f, 30.0f}, {0.0f, -42.0f});
    // Same centre and size as the slider and created after it, so the experience figures lie on
    // the bar.
    refs.ExpText = &CreateLabel(scene, "ExpText", player, "", 22.0f, Colors::TextLight, {380.0f, 30.0f}, {0.0f, -42.0f});

    Engine::GameObject& money = Corner(scene, "MoneyPanel", hud, {1.0f, 1.0f}, {520.0f, 90.0f}, {-24.0f, -24.0f}).GetGameObject();
    // The button's own caption is empty because the amount is a separate label that can be updated
    // alone. Two buttons of 250 centred at -132 and 132 fill the 520 wide panel with 14 between
    // them.
    refs.ToggleShopCoinGold = &CreateButton(scene, "GoldButton", money, "", {250.0f, 80.0f}, Colors::Confirm, {-132.0f, 0.0f}, U'\uf51e');
    refs.GoldText = &CreateLabel(scene, "GoldText", refs.ToggleShopCoinGold->GetGameObject(), "", 32.0f, Colors::TextLight,
                                 {160.0f, 60.0f}, {30.0f, 0.0f});
    refs.ToggleShopCoinGem = &CreateButton(scene, "GemButton", money, "", {250.0f, 80.0f}, Colors::Fill, {132.0f, 0.0f}, U'\uf3a5');
    refs.GemText = &CreateLabel(scene, "GemText", refs.ToggleShopCoinGem->GetGameObject(), "", 32.0f, Colors::TextLight,
                                {160.0f, 60.0f}, {30.0f, 0.0f});
    refs.DebugText = &CreateLabel(scene, "DebugText", hud, "", 20.0f, Colors::TextDark, {600.0f, 30.0f}, {0.0f, 320.0f});
    refs.DebugText->GetGameObject().SetActive(false);  // an echo for debugging, never shown
    return refs;
}

}  // namespace

GameStateObjects AddGameState(Engine::Scene& scene, const GameStateOptions& options) {
    Engine::GameObject& canvas = UIStyle::CreateCanvas(scene, "Canvas");
    UIManager& ui = canvas.AddComponent<UIManager>();
    GameStateObjects made{&canvas, &ui, nullptr, {}, {}};
    // Both branches set this pointer, and the code below dereferences it without a check, so a new
    // kind of screen must supply a HUD as well.
    PlayerHud* hud = nullptr;
    if (options.PlayScreen) {
        made.Play = AddPlayScreen(scene, canvas, ui);
        hud = made.Play.Hud;
    } else {
        UIStack& playScreen = AddScreen<UIStack>(scene, canvas, "UIStackForController", ui);
        playScreen.TrackingFromUIStack = Analytics::FROM::_play_screen;
        // This HUD is a direct child of the canvas and is not added to the stack list, unlike the
        // home screen next to it.
        hud = &AddHud(scene, canvas);
    }
    made.Popups = AddPopups(scene, canvas, ui, *hud, made.Play.Inventory, made.Play.ToolBar);
    canvas.AddComponent<BackKey>()._uiManager = &ui;
    // Only the play screen brings a touch controller; without it Play stays as it was initialised
    // and this block is skipped. The popups come first because the controller takes pointers to
    // two of them.
    if (DualTouchController* touch = made.Play.Controller) {
        touch->_finishBuilding = made.Popups.FinishBuilding;
        touch->_removeBuilding = made.Popups.RemoveBuilding;
        made.Popups.PrepareFromButtons(touch->_finishBuildingButton, touch->_removeBuildingButton);
    }
    // Levels are announced in the world; the tutorial keeps its own script.
    if (options.DontInit) made.Popups.LevelUpNotice->GetGameObject().SetActive(false);

    // Stands between the data manager and the screens: the manager is handed this one component,
    // which knows the stack and the two popups.
    auto& popups = canvas.AddComponent<DataManagerPopups>();
    popups.UIManager = &ui;
    popups.PopupLevel = made.Popups.PopupLevel;
    popups.RunOutBlock = made.Popups.RunOutBlock;

    DataManager& data = scene.CreateObject("DataManager").AddComponent<DataManager>();
    hud->UIManager = &ui;
    hud->ShopCoin = made.Popups.CoinShop;
    // The HUD gets its UI manager and coin shop before it starts following the data, so it is
    // fully wired by then.
    hud->Follow(data);
    data.SetScreens(&popups);
    data.SetDontInit(options.DontInit);
    made.DataManager = &data;
    return made;
}

}  // namespace Brickvale::Scenes
