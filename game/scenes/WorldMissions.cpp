/*
 * Builds the mission and online gift objects of the world and links them to the UI manager, the
 * shop, the player and the gift button. The gift data is loaded first, because the data manager
 * and the gift component share that one instance and the screens are built from it. The screens
 * follow, and the two managers come last, since their fields point at those screens.
 */
#include "game/scenes/WorldMissions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/input/DualTouchController.h"
#include "game/input/UIStackForController.h"
#include "game/mission/MissionManager.h"
#include "game/mission/OnlineGift.h"
#include "game/scenes/SceneGameState.h"
#include "game/screens/UIManager.h"
#include "game/state/BuildingFactory.h"
#include "game/state/CatalogueFile.h"
#include "game/state/DataManager.h"
#include "game/ui/BuildingShop.h"
#include "game/ui/MissionButtons.h"
#include "game/ui/MissionUIStack.h"
#include "game/ui/MissionViews.h"
#include "game/ui/OnlineGiftUI.h"
#include "game/ui/PlayerHud.h"

namespace Brickvale::Scenes {
namespace {
// Does not return null: a catalogue error is logged and replaced by empty gift data, so the world
// still starts. Exceptions of other types pass through to the caller.
std::shared_ptr<OnlineGiftData> LoadGifts() {
    try {
        return std::make_shared<OnlineGiftData>(OnlineGiftData::Load(OnlineGiftData::DefaultFile()));
    } catch (const CatalogueError& e) {
        Engine::Log::error("Online gift not usable: {}", e.what());
        return std::make_shared<OnlineGiftData>();
    }
}

Engine::RectTransform* RectOf(const Engine::Text* text) {
    return text ? text->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
}

// Shows the shop with `buildingId`'s tab and card (every building for -1).
void OpenShopAt(UIManager& ui, BuildingShop& shop, int buildingId) {
    // The push runs the shop's show hook before the tab and card are chosen. If the shop is
    // already on top the push does nothing, and just the selection changes.
    ui.PushUIToStack(shop.ID());
    const BuildingData* entry = buildingId >= 0 ? shop.GetBuildingData(buildingId) : nullptr;
    shop.SetCurrentTabBuiding(entry ? entry->TagIndex : 0);
    if (!entry) return;
    const auto& items = shop.Items();
    // ChangeItem takes a position in the list, not an id: with items of ids 7, 12 and 15, building
    // 12 selects position 1. Without a match the card stays as it is.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->ID == buildingId) shop.ChangeItem(static_cast<int>(i));
}
}  // namespace

void AddMissions(Engine::Scene& scene, const GameStateObjects& state, BuildingShop* shop, PlayerManager& player,
                 bool touchScheme) {
    UIManager& ui = *state.UIManager;
    const std::shared_ptr<OnlineGiftData> gifts = LoadGifts();
    state.DataManager->SetOnlineGiftData(gifts);
    const PlayerHud* hud = state.Play.Hud;
    const BalanceTargets targets{RectOf(hud ? hud->GoldText : nullptr), RectOf(hud ? hud->GemText : nullptr)};
    const Mission::MissionScreens screens =
        Mission::AddMissionScreens(scene, *state.Canvas, state.Play.Screen->GetGameObject(), *gifts, targets);
    // Registration calls Init once on the screens listed at that time and passes each its index,
    // so both must be in the list before it runs.
    ui._prefabUIStack.push_back(screens.Missions);
    ui._prefabUIStack.push_back(screens.Gift);

    auto& missions = scene.CreateObject("MissionManager").AddComponent<Mission::MissionManager>();
    missions._missionUIStack = screens.Missions;
    missions._uiManager = &ui;
    missions._buildingShop = shop;
    missions._playerManager = &player;
    if (shop) missions._openBuildingShop = [&ui, shop](int buildingId) { OpenShopAt(ui, *shop, buildingId); };

    auto& gift = scene.CreateObject("OnlineGift").AddComponent<Mission::OnlineGift>();
    gift._onlineGiftData = gifts;
    gift._onlineGiftUI = screens.Gift;
    gift._uiManager = &ui;
    gift._timeText = screens.GiftTime;
    screens.Gift->_onlineGift = &gift;

    screens.Buttons->_uiManager = &ui;
    // One side alone receives the gift button and its screen. Without a touch controller they go
    // to the missions' buttons even if the touch scheme was asked for.
    if (touchScheme && state.Play.Controller) {
        state.Play.Controller->_onlineGift = screens.GiftButton;
        state.Play.Controller->_onlineGiftUI = screens.Gift;
    } else {
        screens.Buttons->_onlineGift = screens.GiftButton;
        screens.Buttons->_onlineGiftUI = screens.Gift;
    }
}

}  // namespace Brickvale::Scenes
