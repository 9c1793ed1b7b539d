#pragma once

namespace Engine {
class Button;
class GameObject;
class Scene;
}  // namespace Engine

namespace Brickvale {

class BuildingIconSprites;
class CoinShop;
class CompleteBuilding;
class ConstructionActions;
class FinishBuilding;
class InventoryManager;
class LevelUpNotice;
class NotEnoughCoin;
class PopupLevel;
class RemoveBuilding;
class RunOutBlock;
class ToolBar;
class UIManager;
class PlayerHud;

// Every popup of a scene with a player state, wired to each other.
struct Popups {
    Brickvale::FinishBuilding* FinishBuilding = nullptr;
    Brickvale::CompleteBuilding* CompleteBuilding = nullptr;
    Brickvale::RemoveBuilding* RemoveBuilding = nullptr;
    Brickvale::NotEnoughCoin* NotEnoughCoin = nullptr;
    Brickvale::RunOutBlock* RunOutBlock = nullptr;
    Brickvale::PopupLevel* PopupLevel = nullptr;
    Brickvale::CoinShop* CoinShop = nullptr;
    Brickvale::LevelUpNotice* LevelUpNotice = nullptr;
    // The building icons the level-up popup shows, for other screens to share.
    BuildingIconSprites* BuildingIcons = nullptr;

    // Hands the player's construction to the finish and remove popups.
    void SetConstruction(ConstructionActions* construction) const;
    // The play screen's finish and remove buttons give their popup the
    // construction's current building before they push it.
    void PrepareFromButtons(Engine::Button* finishButton, Engine::Button* removeButton) const;
};

// The popups on `canvas`, registered with `ui` in this order; the HUD is
// moved above them so the balances stay lit over the dim. `inventory` and
// `toolBar` (when the scene has them) draw block icons and show refills.
Popups AddPopups(Engine::Scene& scene, Engine::GameObject& canvas, UIManager& ui, const PlayerHud& hud,
                 InventoryManager* inventory = nullptr, ToolBar* toolBar = nullptr);

}  // namespace Brickvale
