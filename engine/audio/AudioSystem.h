#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Service.h"

namespace Engine {

using VoiceId = std::uint64_t;

// Plays clips through SDL2_mixer, mixed by named groups whose levels are in
// decibels ("Music", "Block"), under a master (listener) volume. With no
// sound device (headless runs, or Mix_OpenAudio failing) it keeps going
// silently: voices still start, last as long as their clip and report so.
class AudioSystem : public Service {
public:
    explicit AudioSystem(bool openDevice);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void EndFrame() override;

    [[nodiscard]] bool Silent() const { return !_deviceOpen; }

    // Mixer groups: -80 dB is silence, 0 dB full level. Unknown groups are created.
    void SetGroupDecibels(const std::string& group, float decibels);
    [[nodiscard]] float GroupDecibels(const std::string& group) const;
    // Lowers a group by `decibels` on top of its level for `seconds` (music
    // under a sound effect). A second duck while one runs keeps the deeper
    // cut and the later end; a silenced group stays silent.
    void DuckGroup(const std::string& group, float decibels, float seconds);
    // The level the group plays at now: its level plus any duck.
    [[nodiscard]] float EffectiveGroupDecibels(const std::string& group) const;
    [[nodiscard]] float GroupGain(const std::string& group) const;

    void SetMasterVolume(float volume);  // 0..1
    [[nodiscard]] float MasterVolume() const { return _master; }

    VoiceId Play(const ClipPtr& clip, const std::string& group, float volume, bool loop);
    void Stop(VoiceId voice);
    void SetVoiceVolume(VoiceId voice, float volume);
    [[nodiscard]] bool IsPlaying(VoiceId voice) const;
    [[nodiscard]] std::size_t PlayingCount() const;
    // The effective gain of a voice: its volume × its group × master.
    [[nodiscard]] float VoiceGain(VoiceId voice) const;

    // The synthesised clip of that name (made once), or null.
    ClipPtr Clip(const std::string& name);

    // Advances silent voices (tests; frames do this themselves).
    void Advance(float seconds);

    static AudioSystem* Find();

private:
    struct Voice {
        ClipPtr clip;
        std::string group;
        float volume = 1.0f;
        bool loop = false;
        int channel = -1;
        float remaining = 0.0f;  // silent mode
    };
    struct Duck {
        float decibels = 0.0f;
        float remaining = 0.0f;
    };
    struct Chunk;
    Chunk* ChunkFor(const ClipPtr& clip);
    void ApplyVolume(const Voice& v) const;
    void ApplyGroupVolume(const std::string& group) const;

    bool _deviceOpen = false;
    int _deviceRate = AudioClip::kSampleRate;
    std::uint16_t _deviceFormat = 0;
    int _deviceChannels = 2;
    float _master = 1.0f;
    std::map<std::string, float> _groups;
    std::map<std::string, Duck> _ducks;
    std::map<VoiceId, Voice> _voices;
    VoiceId _lastVoice = 0;
    std::unordered_map<const AudioClip*, std::unique_ptr<Chunk>> _chunks;
    std::unordered_map<std::string, ClipPtr> _clips;
};

}  // namespace Engine
