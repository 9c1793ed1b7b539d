#pragma once
#include <array>

#include "engine/core/Singleton.h"

namespace Brickvale {

// Interface sounds by clip number: 0 click, 1 building placed, 2 building
// completed, 3 level reached, 4 coins added.
class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr int ClipCount = 5;

    void PlayAudio(int id);
    // How often a clip was asked for in this scene.
    [[nodiscard]] int PlayCount(int id) const;

private:
    std::array<int, ClipCount> _playCounts{};
};

}  // namespace Brickvale
