#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "game/mission/MissionRow.h"

namespace Engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace Engine

namespace Brickvale::Mission {

class Mission;

// One row of the missions screen: name, progress, rewards, and either the
// "go to" button, the claim button or the done mark.
class MissionUI : public Engine::Component, public MissionRow {
public:
    Engine::Text* _nameMission = nullptr;
    Engine::Slider* _progressSlider = nullptr;
    Engine::Text* _progressText = nullptr;
    Engine::Button* _claimReward = nullptr;
    Engine::Button* GoTo = nullptr;
    Engine::GameObject* _fadeClaim = nullptr;
    Engine::GameObject* _doneClaim = nullptr;
    // The reward chips; a chip of 0 is hidden.
    Engine::Text* _expReward = nullptr;
    Engine::Text* _goldReward = nullptr;
    Engine::Text* _gemReward = nullptr;
    // Called after a paid claim, with the gold and gems paid (the coins fly).
    std::function<void(int gold, int gem)> OnClaimed;
    int _targetOfMission = 1;
    Mission* _mission = nullptr;
    bool _isDailyMission = false;

    void Awake() override;
    void Init(Mission* mission, bool isDailyMission);
    void UpdateState(float achieved, bool hasClaim) override;
    void SetGoTo(std::function<void()> action) override { _goTo = std::move(action); }
    void ClaimReward();

private:
    void ShowDone();
    std::function<void()> _goTo;
};

}  // namespace Brickvale::Mission
