/*
 * Plays interface sounds by number and sets the music and block mixer levels. Awake and PlayAudio
 * both go through EnsureSetUp, which fills in clips and source once; PlayAudio then counts the
 * play, starts the clip and ducks the music for its length.
 */
#include "game/services/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Brickvale {

namespace {
// The position is the clip number callers pass to PlayAudio, so the order must not change.
constexpr const char* kInterfaceClips[] = {"click", "building_placed", "building_completed", "level_up", "coins"};
}

void SoundManager::Awake() {
    Singleton<SoundManager>::Awake();
    if (IsDuplicate()) return;
    EnsureSetUp();
}

void SoundManager::EnsureSetUp() {
    // Lets PlayAudio work even when it is called before Awake.
    if (_setUp) return;
    _setUp = true;
    if (AudioClips.empty()) {
        Engine::AudioSystem* audio = Engine::AudioSystem::Find();
        for (const char* name : kInterfaceClips) {
            // Without an audio system the clips are synthesised directly, so the ids stay valid.
            AudioClips.push_back(audio ? audio->Clip(name) : Engine::SynthesiseClip(name));
        }
    }
    if (!AudioSource) {
        AudioSource = GetComponent<Engine::AudioSource>();
        if (!AudioSource) AudioSource = &GetGameObject().AddComponent<Engine::AudioSource>();
        // Applies only to a source found or added here; one set by the scene keeps its own group.
        AudioSource->OutputGroup = BlockGroup;
    }
}

void SoundManager::PlayAudio(int id) {
    EnsureSetUp();
    if (id < 0 || id >= static_cast<int>(AudioClips.size())) {
        Engine::Log::warn("Wrong id audio");
        return;
    }
    // Counts grow on the first valid play, and a play is counted even with no source.
    if (_playCounts.size() < AudioClips.size()) _playCounts.resize(AudioClips.size(), 0);
    ++_playCounts[static_cast<std::size_t>(id)];
    const Engine::ClipPtr& clip = AudioClips[static_cast<std::size_t>(id)];
    if (AudioSource) AudioSource->PlayOneShot(clip);
    // The music steps back while an interface sound plays; the music setting
    // (0 or -80 dB) stays the level it returns to.
    if (Engine::AudioSystem* audio = Engine::AudioSystem::Find(); audio && clip)
        audio->DuckGroup(MusicGroup, InterfaceDuckDecibels, clip->Seconds());
}

// No audio system means the value is dropped, not stored. A value of 0.5 gives -40 dB.
void SoundManager::AdjustMusic(float value) {
    if (Engine::AudioSystem* audio = Engine::AudioSystem::Find()) audio->SetGroupDecibels(MusicGroup, LevelDecibels(value));
}

void SoundManager::AdjustBlock(float value) {
    if (Engine::AudioSystem* audio = Engine::AudioSystem::Find()) audio->SetGroupDecibels(BlockGroup, LevelDecibels(value));
}

int SoundManager::PlayCount(int id) const {
    return id >= 0 && id < static_cast<int>(_playCounts.size()) ? _playCounts[static_cast<std::size_t>(id)] : 0;
}

}  // namespace Brickvale
