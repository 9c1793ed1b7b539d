#pragma once
#include "game/services/SoundManager.h"
#include "game/state/DataManager.h"

namespace Brickvale {

// The scene's managers once they have woken; never creates one, so screens
// shown while the scene is still waking up cannot make a stray copy.
inline DataManager* AwakeDataManager() {
    return DataManager::HasInstance() ? DataManager::Instance() : nullptr;
}

inline void PlayClickSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio(0);
}

}  // namespace Brickvale
