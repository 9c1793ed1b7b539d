#pragma once
#include "game/mission/MissionRow.h"
#include "game/ui/PopupScreen.h"

namespace Engine {
class Button;
}

namespace Brickvale::Mission {

class MissionUI;

// The missions screen: the two daily missions and the main one.
class MissionUIStack : public PopupScreen, public MissionRows {
public:
    MissionUI* _missionDailyOne = nullptr;
    MissionUI* _missionDailyTwo = nullptr;
    MissionUI* _missionMain = nullptr;
    Engine::Button* _goBack = nullptr;

    void Awake() override;
    void OnChangeEnable() override;
    void OnEscape() override { GoBack(); }
    void GoBack();

    MissionRow* GetMissionUI(int k) override;
};

}  // namespace Brickvale::Mission
