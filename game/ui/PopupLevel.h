#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/ui/CoinBurst.h"
#include "game/ui/PopupScreen.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Brickvale {

struct BuildingData;
struct BuildingFactory;
struct LevelData;

// The level-up popup: the gold and gems of every level since the one the
// player was last told about, and the buildings those levels unlock. Paid
// once on close, or twice after a rewarded ad.
class PopupLevel : public PopupScreen {
public:
    Engine::Button* _exit = nullptr;
    Engine::Button* _claim = nullptr;
    Engine::Button* _otherExit = nullptr;
    Engine::GameObject* _content = nullptr;
    Engine::Text* _textGold = nullptr;
    Engine::Text* _textGem = nullptr;
    // Catalogues; the data manager's when unset.
    const LevelData* _levelData = nullptr;
    const BuildingFactory* _buildingFactory = nullptr;
    // Makes one unlocked building's icon under the given parent (the template).
    std::function<Engine::GameObject&(Engine::GameObject& parent, const BuildingData& building)> _buildingIcon;
    Engine::GameObject* _effectGold = nullptr;
    Engine::GameObject* _effectGem = nullptr;
    Engine::RectTransform* _goldPosition = nullptr;
    Engine::RectTransform* _gemPosition = nullptr;
    UIStack* _ratingPanel = nullptr;
    // Raised whenever the popup asks for the rating panel, pushed or not.
    Engine::Event<> EventOnRequestRating;

    static constexpr float ClosingSeconds = 3.0f;

    void SetLastLevel(int level) { _lastLevel = level; }
    [[nodiscard]] int LastLevel() const { return _lastLevel; }
    [[nodiscard]] bool CanInteract() const { return _canInteract; }
    [[nodiscard]] int AmountGoldAdd() const { return _amountGoldAdd; }
    [[nodiscard]] int AmountGemAdd() const { return _amountGemAdd; }
    // The unlocked buildings' icons of this showing, in catalogue order.
    [[nodiscard]] const std::vector<int>& ShownBuildings() const { return _shownBuildings; }

    void Awake() override;
    void OnChangeEnable() override;
    void OnEscape() override { Close(); }

    void Close();
    void ClaimDouble();

private:
    void Opened();
    void ClearIcons();
    // Pays `times` × the rewards of this showing, once per showing.
    bool Pay(int times);
    void PlayBursts();
    Engine::Routine ClosingRoutine();
    [[nodiscard]] const LevelData* Levels() const;
    [[nodiscard]] const BuildingFactory* Buildings() const;

    int _lastLevel = 1;
    bool _canInteract = false;
    int _amountGoldAdd = 0;
    int _amountGemAdd = 0;
    // The level this showing's rewards reach, and whether they were paid.
    int _rewardedLevel = 1;
    bool _paid = false;
    std::uint64_t _showing = 0;
    std::vector<int> _shownBuildings;
    CoinBurst _burst;
};

}  // namespace Brickvale
