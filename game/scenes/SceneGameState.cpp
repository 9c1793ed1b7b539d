#include "game/scenes/SceneGameState.h"

#include "engine/core/Scene.h"
#include "engine/ui/BasicWidgets.h"
#include "game/state/DataManager.h"
#include "game/ui/CoinShop.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/RunOutBlock.h"
#include "game/ui/UIManager.h"

namespace Brickvale::Scenes {
namespace {
template <typename Screen>
Screen& AddScreen(Engine::Scene& scene, Engine::GameObject& canvas, const char* name, UIManager& ui) {
    Engine::GameObject& object = scene.CreateObject(name, &canvas);
    object.SetActive(false);  // the stack shows it
    Screen& screen = object.AddComponent<Screen>();
    ui._prefabUIStack.push_back(&screen);
    return screen;
}

Engine::Text& AddText(Engine::Scene& scene, Engine::GameObject& parent, const char* name) {
    return scene.CreateObject(name, &parent).AddComponent<Engine::Text>();
}
}  // namespace

GameStateObjects AddGameState(Engine::Scene& scene, const GameStateOptions& options) {
    Engine::GameObject& canvas = scene.CreateObject("Canvas");
    UIManager& ui = canvas.AddComponent<UIManager>();
    UIStack& playScreen = AddScreen<UIStack>(scene, canvas, "UIStackForController", ui);
    playScreen.TrackingFromUIStack = Analytics::FROM::_play_screen;
    CoinShop& coinShop = AddScreen<CoinShop>(scene, canvas, "CoinShop", ui);
    PopupLevel& popupLevel = AddScreen<PopupLevel>(scene, canvas, "PopupLevel", ui);
    popupLevel.TrackingFromUIStack = Analytics::FROM::_level_up;
    RunOutBlock& runOutBlock = AddScreen<RunOutBlock>(scene, canvas, "RunOutBlock", ui);

    Engine::GameObject& hud = scene.CreateObject("HUD", &canvas);
    DataManagerHud hudRefs;
    hudRefs.GoldText = &AddText(scene, hud, "GoldText");
    hudRefs.GemText = &AddText(scene, hud, "GemText");
    hudRefs.Level = &AddText(scene, hud, "LevelText");
    hudRefs.ExpSlider = &scene.CreateObject("ExpSlider", &hud).AddComponent<Engine::Slider>();
    hudRefs.ExpText = &AddText(scene, hud, "ExpText");
    hudRefs.NameText = &AddText(scene, hud, "NameText");
    hudRefs.ToggleShopCoinGold = &scene.CreateObject("GoldButton", &hud).AddComponent<Engine::Button>();
    hudRefs.ToggleShopCoinGem = &scene.CreateObject("GemButton", &hud).AddComponent<Engine::Button>();
    hudRefs.DebugText = &AddText(scene, hud, "DebugText");

    DataManager& data = scene.CreateObject("DataManager").AddComponent<DataManager>();
    data.SetHud(hudRefs);
    DataManagerScreens screens;
    screens.UIManager = &ui;
    screens.ShopCoin = &coinShop;
    screens.PopupLevel = &popupLevel;
    screens.RunOutBlock = &runOutBlock;
    data.SetScreens(screens);
    data.SetDontInit(options.DontInit);
    return {&canvas, &ui, &data};
}

}  // namespace Brickvale::Scenes
