/*
 * Builds the scene's popups on one canvas, registers them with the UI manager and links them to
 * each other. AddPopups creates the screens first and connects them afterwards, because some of
 * them point at one another. It then adds the object that connects the level-up popup to the UI
 * manager, and finally lifts the HUD above everything it made. The construction object arrives
 * separately through SetConstruction, and the button listeners look it up at each tap.
 */
#include "game/ui/Popups.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/BasicWidgets.h"
#include "engine/ui/Button.h"
#include "game/state/DataManager.h"
#include "game/ui/BuildingIconSprites.h"
#include "game/ui/CoinShop.h"
#include "game/ui/CompleteBuilding.h"
#include "game/ui/ConstructionActions.h"
#include "game/ui/FinishBuilding.h"
#include "game/ui/InventoryManager.h"
#include "game/ui/LevelUpNotice.h"
#include "game/ui/NotEnoughCoin.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/PlayerHud.h"
#include "game/ui/PopupViews.h"
#include "game/ui/RemoveBuilding.h"
#include "game/ui/RunOutBlock.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
// Gives null for a missing label, so a HUD without balances yields empty coin targets.
Engine::RectTransform* RectOf(Engine::Text* text) {
    return text ? text->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
}

// The HUD's own object under the canvas, moved to draw last.
void RaiseHud(Engine::GameObject& canvas, const PlayerHud& hud) {
    if (!hud.GoldText) return;
    // Climbs from the gold label to the ancestor that sits directly under the canvas, so the whole
    // HUD moves and not just the label.
    Engine::GameObject* root = &hud.GoldText->GetGameObject();
    while (root->Parent() && root->Parent() != &canvas) root = root->Parent();
    // The climb ran out of parents without meeting the canvas: this HUD belongs elsewhere and is
    // left where it is.
    if (root->Parent() != &canvas) return;
    // Detaching and attaching again puts the HUD behind its siblings in child order, which is what
    // makes it draw last.
    root->SetParent(nullptr, false);
    root->SetParent(&canvas, false);
}
}  // namespace

void Popups::SetConstruction(ConstructionActions* construction) const {
    if (FinishBuilding) FinishBuilding->_playerManager = construction;
    if (RemoveBuilding) RemoveBuilding->_playerManager = construction;
}

void Popups::PrepareFromButtons(Engine::Button* finishButton, Engine::Button* removeButton) const {
    // The listeners capture the popup pointers and not this struct, which is returned by value and
    // may be gone by the time of a tap.
    Brickvale::FinishBuilding* finish = FinishBuilding;
    Brickvale::RemoveBuilding* remove = RemoveBuilding;
    if (finishButton && finish) finishButton->OnClick.AddListener([finish] {
        // Read at the tap, so SetConstruction may be called after the buttons are wired. With no
        // construction set, the popup is given -1.
        finish->SetBuilding(finish->_playerManager ? finish->_playerManager->CurrentBuilding() : -1);
    });
    if (removeButton && remove) removeButton->OnClick.AddListener([remove] {
        remove->SetBuilding(remove->_playerManager ? remove->_playerManager->CurrentBuilding() : -1);
    });
}

Popups AddPopups(Engine::Scene& scene, Engine::GameObject& canvas, UIManager& ui, const PlayerHud& hud,
                 InventoryManager* inventory, ToolBar* toolBar) {
    const BalanceTargets targets{RectOf(hud.GoldText), RectOf(hud.GemText)};
    Popups made;
    made.CoinShop = &AddCoinShop(scene, canvas, targets);
    // Made before the level-up popup, whose icon lookup captures this pointer and uses it for as
    // long as the popup lives.
    made.BuildingIcons = &canvas.AddComponent<BuildingIconSprites>();
    BuildingIconSprites* icons = made.BuildingIcons;
    made.PopupLevel = &AddPopupLevel(scene, canvas, targets, [icons](const BuildingData& building) { return icons->Find(building); });
    made.RunOutBlock = &AddRunOutBlock(scene, canvas);
    made.FinishBuilding = &AddFinishBuilding(scene, canvas);
    made.CompleteBuilding = &AddCompleteBuilding(scene, canvas);
    made.RemoveBuilding = &AddRemoveBuilding(scene, canvas);
    // Last: it opens over every other popup.
    made.NotEnoughCoin = &AddNotEnoughCoin(scene, canvas);
    // Registration follows the order of creation above. The level-up notice isn't in the list,
    // since it is not pushed as a screen here.
    for (UIStack* screen : std::initializer_list<UIStack*>{made.CoinShop, made.PopupLevel, made.RunOutBlock,
                                                           made.FinishBuilding, made.CompleteBuilding,
                                                           made.RemoveBuilding, made.NotEnoughCoin}) {
        ui._prefabUIStack.push_back(screen);
    }

    // The shop and the not-enough-coin popup refer to each other, so neither link can be set until
    // both exist.
    made.CoinShop->_notEnoughCoin = made.NotEnoughCoin;
    made.CoinShop->_toggleShopCoinGold = hud.ToggleShopCoinGold;
    made.CoinShop->_toggleShopCoinGem = hud.ToggleShopCoinGem;
    made.NotEnoughCoin->_coinShop = made.CoinShop;
    made.RunOutBlock->_notEnoughCoin = made.NotEnoughCoin;
    made.RunOutBlock->_toolBar = toolBar;
    // The lookup holds the inventory by pointer, so the inventory must outlive the popup. Without
    // one the popup's own default stays.
    if (inventory) made.RunOutBlock->_iconOf = [inventory](int id) { return inventory->IconOf(id); };
    made.FinishBuilding->_notEnoughCoin = made.NotEnoughCoin;

    auto& notice = scene.CreateObject("LevelUpNotice").AddComponent<LevelUpNotice>();
    notice._uiManager = &ui;
    notice._popupLevel = made.PopupLevel;
    made.LevelUpNotice = &notice;
    // Must come after every popup is created, since a popup added to the canvas later would draw
    // over the balances.
    RaiseHud(canvas, hud);
    return made;
}

}  // namespace Brickvale
