#pragma once
#include "engine/core/Event.h"
#include "game/ui/PopupScreen.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

namespace Brickvale {

struct BuildingFactory;

// Announces a finished building with its rewards (the construction pays
// them). Closing it may bring the rating panel and the level-up popup.
class CompleteBuilding : public PopupScreen {
public:
    Engine::Button* _exit = nullptr;
    Engine::Text* _expReward = nullptr;
    Engine::Text* _goldReward = nullptr;
    Engine::Text* _gemReward = nullptr;
    Engine::Text* _houseName = nullptr;
    const BuildingFactory* _buildingFactory = nullptr;  // the data manager's catalogue when unset
    // Started by the construction, stopped when the popup closes.
    Engine::GameObject* _firework = nullptr;
    UIStack* _ratingPanel = nullptr;
    // Raised whenever the counter asks for the rating panel, pushed or not.
    Engine::Event<> EventOnRequestRating;

    // The record index and the catalogue id of the finished building.
    using PopupScreen::Init;
    void Init(int idBuilding, int id);
    [[nodiscard]] int IdBuildingInListSave() const { return _idBuildingInListSave; }
    [[nodiscard]] int IdInBuildingData() const { return _idInBuildingData; }

    void Awake() override;
    void OnChangeEnable() override;
    void OnChangeDisable() override;
    void OnEscape() override { Exit(); }

    void Exit();

private:
    void ShowRewards();
    void CountTowardsRating();

    int _idInBuildingData = -1;
    int _idBuildingInListSave = -1;
};

}  // namespace Brickvale
