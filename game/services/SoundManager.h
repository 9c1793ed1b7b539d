#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Singleton.h"

namespace Engine {
class AudioSource;
}

namespace Brickvale {

// Interface sounds by clip number: 0 click, 1 building placed, 2 building
// completed, 3 level reached, 4 coins added. Played once each on
// AudioSource, overlapping earlier ones.
class SoundManager : public Singleton<SoundManager> {
public:
    // Set by the scene; left empty, the game's synthesised interface clips.
    std::vector<Engine::ClipPtr> AudioClips;
    Engine::AudioSource* AudioSource = nullptr;

    void Awake() override;

    void PlayAudio(int id);
    // 1 is on, 0 is off: the mixer level value × 80 − 80 dB.
    void AdjustMusic(float value);
    void AdjustBlock(float value);

    // How often a clip was played in this scene.
    [[nodiscard]] int PlayCount(int id) const;

    static constexpr const char* MusicGroup = "Music";
    static constexpr const char* BlockGroup = "Block";
    static constexpr float InterfaceDuckDecibels = -16.0f;
    static float LevelDecibels(float value) { return value * 80.0f - 80.0f; }

private:
    void EnsureSetUp();

    std::vector<int> _playCounts;
    bool _setUp = false;
};

}  // namespace Brickvale
