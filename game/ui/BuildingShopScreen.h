#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Brickvale {

class BuildingShop;
class UIManager;

// What the building shop's builder made, for the scene to wire further.
struct BuildingShopScreen {
    BuildingShop* Shop = nullptr;
    // The placement hint over the world, shown after a purchase; the player
    // hides it at the first tap of the preview.
    Engine::GameObject* HandTouchAnimation = nullptr;
};

// The building shop on `canvas`, registered with `ui`: a framed panel with
// the title, the balances and a close button, five tabs over a scrolling grid
// of cards, and the selected building's picture, block count and build
// button on the right. Starts hidden; the screen stack shows it.
BuildingShopScreen AddBuildingShop(Engine::Scene& scene, Engine::GameObject& canvas, UIManager& ui);

}  // namespace Brickvale
