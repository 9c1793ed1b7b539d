#pragma once

#include "game/ui/PopupViews.h"

namespace Brickvale {
struct OnlineGiftData;
}

namespace Brickvale::Mission {

class MissionButtons;
class MissionUIStack;
class OnlineGiftUI;

// What the missions builder made, for the scene to wire.
struct MissionScreens {
    MissionUIStack* Missions = nullptr;
    OnlineGiftUI* Gift = nullptr;
    MissionButtons* Buttons = nullptr;
    Engine::Button* MissionsButton = nullptr;
    Engine::Button* GiftButton = nullptr;
    Engine::Text* GiftTime = nullptr;
};

// The missions screen and the gift screen on `canvas` (one chest per gift
// of `gifts`), and their two buttons on the play screen `playScreen`, under
// the player's card: missions, and the gift with its countdown.
MissionScreens AddMissionScreens(Engine::Scene& scene, Engine::GameObject& canvas, Engine::GameObject& playScreen,
                                 const OnlineGiftData& gifts, BalanceTargets targets);

}  // namespace Brickvale::Mission
