/*
 * Counts the requests for each interface sound; an id outside the range is logged, not counted,
 * and reads back as zero.
 */
#include "game/player/SoundManager.h"

#include "engine/core/Log.h"

namespace Brickvale {

void SoundManager::PlayAudio(int id) {
    if (id < 0 || id >= ClipCount) {
        Engine::Log::warn("No interface sound {}", id);
        return;
    }
    ++_playCounts[static_cast<std::size_t>(id)];
}

int SoundManager::PlayCount(int id) const {
    return id >= 0 && id < ClipCount ? _playCounts[static_cast<std::size_t>(id)] : 0;
}

}  // namespace Brickvale
