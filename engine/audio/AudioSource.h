#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

using VoiceId = std::uint64_t;

// Plays a clip (looping or once) through a mixer group; one-shots overlap.
class AudioSource : public Component {
public:
    ClipPtr Clip;
    std::string OutputGroup = "Block";
    float Volume = 1.0f;
    bool Loop = false;
    bool PlayOnAwake = false;

    void Play();
    void Stop();
    void PlayOneShot(const ClipPtr& clip, float volumeScale = 1.0f);
    void SetVolume(float volume);
    [[nodiscard]] bool IsPlaying() const;

    void Awake() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    VoiceId _voice = 0;
};

}  // namespace Engine
