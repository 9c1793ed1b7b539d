/*
 * Plays clips through SDL_mixer, or only keeps time for them when no device opened. Play turns a
 * clip into a device-format chunk, claims a mixer channel and records a voice. Its loudness is
 * voice volume times group gain times master, pushed to the mixer again when one of these changes.
 * EndFrame must run each frame: it ends ducks and drops finished voices, which is how a sound that
 * ran out stops counting as playing. A channel of -2 marks a voice whose mixer channel went to a
 * newer one.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

struct AudioSystem::Chunk {
    std::vector<std::uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        // Runs before bytes is destroyed; the mixer chunk only points into that buffer and does
        // not own it.
        if (chunk) Mix_FreeChunk(chunk);
    }
};

AudioSystem* AudioSystem::Find() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->Services().Get<AudioSystem>() : nullptr;
}

AudioSystem::AudioSystem(bool openDevice) {
    _groups["Music"] = 0.0f;
    _groups["Block"] = 0.0f;
    if (!openDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warn("No audio: {}; the game carries on silently", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::warn("No audio device: {}; the game carries on silently", Mix_GetError());
        // Undoes the subsystem start here, since the destructor does so only when _deviceOpen is
        // set.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may not open as requested, so ChunkFor converts to what is reported here.
    Mix_QuerySpec(&frequency, &format, &channels);
    _deviceRate = frequency;
    _deviceFormat = format;
    _deviceChannels = channels;
    Mix_AllocateChannels(32);
    _deviceOpen = true;
}

AudioSystem::~AudioSystem() {
    if (_deviceOpen) {
        // Order matters: channels stop before their chunks are freed, and chunks go while the
        // mixer is still open.
        Mix_HaltChannel(-1);
        _chunks.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioSystem::SetGroupDecibels(const std::string& group, float decibels) {
    _groups[group] = std::clamp(decibels, -80.0f, 20.0f);
    ApplyGroupVolume(group);
}

void AudioSystem::ApplyGroupVolume(const std::string& group) const {
    for (const auto& [id, v] : _voices) {
        if (v.group == group) ApplyVolume(v);
    }
}

void AudioSystem::DuckGroup(const std::string& group, float decibels, float seconds) {
    if (seconds <= 0.0f || decibels >= 0.0f) return;
    Duck& duck = _ducks[group];
    // Overlapping ducks merge to the deepest cut and the longest time: -12 dB with 0.5 s left plus
    // -6 dB for 2 s gives -12 dB for 2 s.
    duck.decibels = std::min(duck.decibels, decibels);
    duck.remaining = std::max(duck.remaining, seconds);
    ApplyGroupVolume(group);
}

float AudioSystem::EffectiveGroupDecibels(const std::string& group) const {
    auto duck = _ducks.find(group);
    const float cut = duck == _ducks.end() ? 0.0f : duck->second.decibels;
    return std::clamp(GroupDecibels(group) + cut, -80.0f, 20.0f);
}

float AudioSystem::GroupDecibels(const std::string& group) const {
    auto it = _groups.find(group);
    return it == _groups.end() ? 0.0f : it->second;
}

float AudioSystem::GroupGain(const std::string& group) const {
    return DecibelsToLinear(EffectiveGroupDecibels(group));
}

void AudioSystem::SetMasterVolume(float volume) {
    _master = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& [id, v] : _voices) ApplyVolume(v);
}

float AudioSystem::VoiceGain(VoiceId voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return 0.0f;
    // The cap applies to the product, so a group boost can lift a quiet voice: 0.5 at +6 dB gives
    // about 0.998.
    return std::clamp(it->second.volume * GroupGain(it->second.group) * _master, 0.0f, 1.0f);
}

void AudioSystem::ApplyVolume(const Voice& v) const {
    if (!_deviceOpen || v.channel < 0) return;
    const float gain = std::clamp(v.volume * GroupGain(v.group) * _master, 0.0f, 1.0f);
    // Adding 0.5 rounds to the nearest step: a gain of 0.7 of 128 is 89.6, sent as 90.
    Mix_Volume(v.channel, static_cast<int>(gain * MIX_MAX_VOLUME + 0.5f));
}

AudioSystem::Chunk* AudioSystem::ChunkFor(const ClipPtr& clip) {
    auto it = _chunks.find(clip.get());
    if (it != _chunks.end()) return it->second.get();
    // Convert the mono clip to whatever the device opened with.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AudioClip::kSampleRate, _deviceFormat,
                          static_cast<Uint8>(_deviceChannels), _deviceRate) < 0) {
        Log::warn("Cannot convert clip {}: {}", clip->Name, SDL_GetError());
        return nullptr;
    }
    auto chunk = std::make_unique<Chunk>();
    const std::size_t inBytes = clip->Samples.size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer must have room for the grown data: 200 bytes of mono at
    // the same rate and format become 400 in stereo.
    chunk->bytes.resize(inBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(chunk->bytes.data(), clip->Samples.data(), inBytes);
    cvt.buf = chunk->bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::warn("Cannot convert clip {}: {}", clip->Name, SDL_GetError());
        return nullptr;
    }
    const int length = cvt.needed ? cvt.len_cvt : static_cast<int>(inBytes);
    chunk->chunk = Mix_QuickLoad_RAW(chunk->bytes.data(), static_cast<Uint32>(length));
    if (!chunk->chunk) return nullptr;
    Chunk* raw = chunk.get();
    // Moving the unique_ptr leaves the Chunk where it is, so raw and the mixer's pointer into
    // bytes stay valid.
    _chunks.emplace(clip.get(), std::move(chunk));
    return raw;
}

VoiceId AudioSystem::Play(const ClipPtr& clip, const std::string& group, float volume, bool loop) {
    if (!clip || clip->Samples.empty()) return 0;
    Voice v;
    v.clip = clip;
    v.group = group;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    // Lets Advance time a one-shot that has no channel to ask.
    v.remaining = clip->Seconds();
    if (_deviceOpen) {
        if (Chunk* chunk = ChunkFor(clip)) {
            v.channel = Mix_PlayChannel(-1, chunk->chunk, loop ? -1 : 0);
            if (v.channel < 0) return 0;  // every channel busy: a one-shot is dropped
            // A channel reused by the mixer no longer belongs to its old voice.
            for (auto& [id, other] : _voices) {
                // -2 keeps a later Stop or volume change on the old id from touching the new
                // sound.
                if (other.channel == v.channel) other.channel = -2;
            }
        }
    }
    const VoiceId id = ++_lastVoice;
    // A mixer channel keeps the volume of its last sound, so it is set for each new voice.
    ApplyVolume(v);
    _voices.emplace(id, std::move(v));
    return id;
}

void AudioSystem::Stop(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    if (_deviceOpen && it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
    _voices.erase(it);
}

void AudioSystem::SetVoiceVolume(VoiceId voice, float volume) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(it->second);
}

bool AudioSystem::IsPlaying(VoiceId voice) const { return _voices.count(voice) != 0; }
std::size_t AudioSystem::PlayingCount() const { return _voices.size(); }

ClipPtr AudioSystem::Clip(const std::string& name) {
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    ClipPtr clip = SynthesiseClip(name);
    // Failures are not cached, so each request for an unknown name warns again.
    if (!clip) {
        Log::warn("Unknown sound '{}'", name);
        return nullptr;
    }
    _clips.emplace(name, clip);
    return clip;
}

void AudioSystem::Advance(float seconds) {
    for (auto it = _ducks.begin(); it != _ducks.end();) {
        it->second.remaining -= seconds;
        if (it->second.remaining > 0.0f) {
            ++it;
            continue;
        }
        // Copied because erasing destroys the key; the duck must be gone before the group's gain
        // is worked out again.
        const std::string group = it->first;
        it = _ducks.erase(it);
        ApplyGroupVolume(group);
    }
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        bool done = false;
        if (_deviceOpen && v.channel >= 0) {
            done = !v.loop && Mix_Playing(v.channel) == 0;
        } else if (_deviceOpen && v.channel == -2) {
            done = true;
        } else if (!v.loop) {
            // With no channel, a one-shot counts down its length, while a looping voice stays
            // until Stop.
            v.remaining -= seconds;
            done = v.remaining <= 0.0f;
        }
        it = done ? _voices.erase(it) : std::next(it);
    }
}

void AudioSystem::EndFrame() {
    Runtime* runtime = Runtime::Current();
    // Unscaled time, so slowing the game's clock does not stretch ducks or silent voices.
    Advance(runtime ? runtime->GetTime().UnscaledDeltaTime : 0.0f);
}

}  // namespace Engine
