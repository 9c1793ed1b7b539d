/*
 * Opens the missions and online-gift screens by pushing them onto the UI stack, and checks the
 * mission manager each frame to switch the red dot.
 */
#include "game/ui/MissionButtons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/mission/MissionManager.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"
#include "game/services/AppEventTracker.h"
#include "game/services/RemoteConfigControl.h"

namespace Brickvale::Mission {

void MissionButtons::Start() {
    if (_missionsButton) _missionsButton->OnClick.AddListener([this] {
        PlayClickSound();
        Push(_missionUIStack);
    });
    if (_onlineGift) {
        // The gift button shows only if the remote flag is 1 and there is a screen to open.
        _onlineGift->GetGameObject().SetActive(RemoteConfigControl::ActiveOnlineGift == 1 && _onlineGiftUI);
        _onlineGift->OnClick.AddListener([this] {
            PlayClickSound();
            Push(_onlineGiftUI);
            AppEventTracker::PushActionOpenPopup(AppEventTracker::POPUP::POP_UP_NAME::_online_gift,
                                                 AppEventTracker::POPUP::ACTION_NAME::_open);
        });
    }
}

void MissionButtons::Update() {
    if (!_redPoint) return;
    // Without a manager, nothing counts as waiting.
    const bool waiting = MissionManager::HasInstance() && MissionManager::Instance()->HasClaimable();
    // SetActive is called on a change, not every frame.
    if (_redPoint->ActiveSelf() != waiting) _redPoint->SetActive(waiting);
}

void MissionButtons::Push(const UIStack* screen) {
    if (_uiManager && screen) _uiManager->PushUIToStack(screen->ID());
}

}  // namespace Brickvale::Mission
