#include "game/ui/LevelUpNotice.h"

#include <algorithm>

#include "game/ui/PopupLevel.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
constexpr int LevelReachedSound = 3;
}

void LevelUpNotice::Update() {
    DataManager* data = AwakeDataManager();
    if (!data || !_uiManager || !_popupLevel) return;
    Brickvale::UserData& record = data->UserData;
    // Owed from the moment the level rises, so the next save keeps it.
    if (data->LastLevel() != record.Level && !record.LastLevel) record.LastLevel = data->LastLevel();

    const std::vector<UIStack*>& stack = _uiManager->Stack();
    const bool atHome = stack.size() == 1 && stack.front()->ID() == 0;
    if (!atHome) return;
    if (data->LastLevel() != record.Level) {
        data->CheckLevel();
        return;
    }
    // Owed by an earlier session: the data manager only knows this session's levels.
    if (record.LastLevel && *record.LastLevel < record.Level &&
        std::find(stack.begin(), stack.end(), _popupLevel) == stack.end()) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio(LevelReachedSound);
        _popupLevel->SetLastLevel(*record.LastLevel);
        _uiManager->PushUIToStack(_popupLevel->ID());
    } else if (record.LastLevel && *record.LastLevel >= record.Level) {
        record.LastLevel.reset();
    }
}

}  // namespace Brickvale
