/*
 * Handles the play screen's side buttons: settings and guide are pushed onto the UI stack, while
 * the map is toggled on the player, by way of an ad when there is an ad manager. Update also
 * closes a map view left open once screen 0 is back on top.
 */
#include "game/ui/SidePanelButtons.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/player/PlayerManager.h"
#include "game/services/AdManager.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"
#include "game/ui/MiniMap.h"

namespace Brickvale {

void SidePanelButtons::Awake() {
    if (_buttonSetting) _buttonSetting->OnClick.AddListener([this] { OpenSettings(); });
    if (_buttonMiniMap) _buttonMiniMap->OnClick.AddListener([this] { ToggleMiniMap(); });
    if (_guildButton) _guildButton->OnClick.AddListener([this] { OpenGuide(); });
}

void SidePanelButtons::Update() {
    // The play screen is on top, so a map view still open lost its screen
    // without being told (sent home from a popup over the map).
    if (_player && _player->IsInMiniMap() && _miniMap && _uiManager && _uiManager->Top() &&
        _uiManager->Top()->ID() == 0)
        _miniMap->RestoreView();
}

void SidePanelButtons::Push(const UIStack* screen) {
    PlayClickSound();
    if (!_uiManager || !screen) {
        Engine::Log::warn("Side panel: this scene has no such screen");
        return;
    }
    _uiManager->PushUIToStack(screen->ID());
}

void SidePanelButtons::OpenSettings() { Push(_settingPanel); }
void SidePanelButtons::OpenGuide() { Push(_guild); }

void SidePanelButtons::ToggleMiniMap() {
    if (!_player) return;
    // The target state is fixed at the tap, so a late callback sets what the player asked for and
    // does not flip whatever state it finds.
    const bool open = !_player->IsInMiniMap();
    PlayerManager* player = _player;
    auto done = [player, open] {
        // The callback may run after the ad, when the scene has changed. It captures the player
        // and not this panel, and uses the pointer only if it is still the current instance.
        if (PlayerManager::Instance() == player) player->ToggleMiniMap(open);
        PlayClickSound();
    };
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowAdUnit(done, open ? "Open Mini Map" : "Close Mini Map", false);
    } else {
        done();
    }
}

}  // namespace Brickvale
