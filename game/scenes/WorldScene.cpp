#include "engine/core/Scene.h"
#include "engine/ui/BasicWidgets.h"
#include "game/scenes/SceneBuilders.h"
#include "game/services/RemoteConfigControl.h"
#include "game/state/DataManager.h"
#include "game/ui/CoinShop.h"
#include "game/ui/PlayScreen.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/RunOutBlock.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStyle.h"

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

// The player state, its HUD texts and the screens it pushes.
void AddGameState(Engine::Scene& scene) {
    Engine::GameObject& canvas = UIStyle::CreateCanvas(scene, "Canvas");
    UIManager& ui = canvas.AddComponent<UIManager>();
    const PlayScreen play = AddPlayScreen(scene, canvas, ui);
    CoinShop& coinShop = AddScreen<CoinShop>(scene, canvas, "CoinShop", ui);
    PopupLevel& popupLevel = AddScreen<PopupLevel>(scene, canvas, "PopupLevel", ui);
    popupLevel.TrackingFromUIStack = Analytics::FROM::_level_up;
    RunOutBlock& runOutBlock = AddScreen<RunOutBlock>(scene, canvas, "RunOutBlock", ui);

    DataManager& data = scene.CreateObject("DataManager").AddComponent<DataManager>();
    data.SetHud(play.Hud);
    DataManagerScreens screens;
    screens.UIManager = &ui;
    screens.ShopCoin = &coinShop;
    screens.PopupLevel = &popupLevel;
    screens.RunOutBlock = &runOutBlock;
    data.SetScreens(screens);
}
}  // namespace

void BuildWorld(Engine::Scene& scene) {
    scene.CreateObject("World Label");
    AddGameState(scene);
    scene.CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
}

}  // namespace Brickvale::Scenes
