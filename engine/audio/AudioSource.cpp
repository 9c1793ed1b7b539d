/*
 * Starts and controls sounds through the AudioSystem service, staying silent when there is none.
 * Play keeps the voice id that Stop, SetVolume and IsPlaying work on. An id of 0 means no voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace Engine {

void AudioSource::Awake() {
    if (PlayOnAwake) Play();
}

void AudioSource::Play() {
    AudioSystem* audio = AudioSystem::Find();
    if (!audio || !Clip) return;
    // A source tracks one voice, so a replay cuts the earlier one.
    if (_voice) audio->Stop(_voice);
    _voice = audio->Play(Clip, OutputGroup, Volume, Loop);
}

void AudioSource::Stop() {
    if (!_voice) return;
    if (AudioSystem* audio = AudioSystem::Find()) audio->Stop(_voice);
    _voice = 0;
}

void AudioSource::PlayOneShot(const ClipPtr& clip, float volumeScale) {
    if (AudioSystem* audio = AudioSystem::Find(); audio && clip) {
        // The id is dropped, so Stop and SetVolume do not reach one-shots.
        audio->Play(clip, OutputGroup, std::clamp(Volume * volumeScale, 0.0f, 1.0f), false);
    }
}

void AudioSource::SetVolume(float volume) {
    Volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioSystem* audio = AudioSystem::Find(); audio && _voice) audio->SetVoiceVolume(_voice, Volume);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* audio = AudioSystem::Find();
    return audio && _voice && audio->IsPlaying(_voice);
}

}  // namespace Engine
