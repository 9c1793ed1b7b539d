/*
 * Builds named sound clips from arithmetic alone. SynthesiseClip picks the recipe for a name; the
 * recipe sizes a silent float Buffer in seconds, the Add functions sum tones, noise and sweeps
 * into it, and Finish turns the mix into 16-bit samples. Layers are added, never overwritten, so
 * their order does not matter except that noise bursts sharing one generator continue its
 * sequence. Each recipe that uses noise starts a generator from the same seed, so a clip does not
 * depend on which clips were made before it.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace Engine {
namespace {
constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTau = 6.2831853f;

// A small deterministic noise source, so every run sounds the same.
class Noise {
public:
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        // The low 8 bits of this kind of generator repeat soonest, so they are dropped. The 24
        // bits left, divided by 2^23 less 1, cover -1 up to just below 1.
        return static_cast<float>(_state >> 8) / 8388608.0f - 1.0f;
    }

private:
    std::uint32_t _state = 0x12345678u;
};

struct Buffer {
    std::vector<float> s;
    // The length is cut to whole samples, and the zeros matter because the Add functions only add
    // to what is there.
    explicit Buffer(float seconds) : s(static_cast<std::size_t>(seconds * kRate), 0.0f) {}
    float T(std::size_t i) const { return static_cast<float>(i) / kRate; }
};

// Sines and decays sample by sample as rotations and products, in double:
// the clips are made at start-up, and a library sin and exp per sample made
// the music loop alone take a good part of a second in the browser.
class Sine {
public:
    // (_x, _y) is a point on the unit circle, starting at angle 0 and turned by `step` on each
    // call. Only the two constants here need the library.
    explicit Sine(double step) : _cos(std::cos(step)), _sin(std::sin(step)) {}
    // sin(step * i) for i = 0, 1, 2, ...
    float Next() {
        const float v = static_cast<float>(_y);
        // Both new coordinates need the old _x, so it is held back until _y is done.
        const double x = _x * _cos - _y * _sin;
        _y = _y * _cos + _x * _sin;
        _x = x;
        return v;
    }

private:
    double _cos, _sin;
    double _x = 1.0, _y = 0.0;
};

// A linear rise over `attack`, then an exponential fall with time constant `decay`.
class Envelope {
public:
    // The floors of 1e-4 keep a zero attack or decay from dividing by zero. _fall is the factor by
    // which the level drops over one sample.
    Envelope(float attack, float decay)
        : _attack(std::max(attack, 1e-4f)), _attackEnd(attack), _fall(std::exp(-1.0 / (kRate * std::max(decay, 1e-4f)))),
          _decay(std::max(decay, 1e-4f)) {}
    // Call it once per sample with t rising by 1 / kRate: after the attack the level falls by one
    // factor per call, whatever t says. Only the first call past the attack works out the exact
    // value from t, as the attack may end between two samples.
    float At(float t) {
        if (t < _attackEnd) return t / _attack;
        _level = _falling ? _level * _fall : std::exp(-(static_cast<double>(t) - _attackEnd) / _decay);
        _falling = true;
        return static_cast<float>(_level);
    }

private:
    float _attack, _attackEnd;
    double _fall, _decay;
    double _level = 1.0;
    bool _falling = false;
};

// Adds a sine at `freq`, with the second harmonic at `harmonics` times its level and the third at
// half that: 0.3 gives 0.3 and 0.15. A tone that runs past the end of the buffer is cut there.
void AddTone(Buffer& b, float start, float freq, float length, float gain, float attack, float decay,
             float harmonics = 0.0f) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    const double step = static_cast<double>(kTau) * freq / kRate;
    Sine first1(step), second(2.0 * step), third(3.0 * step);
    Envelope envelope(attack, decay);
    for (std::size_t i = 0; i < count && first + i < b.s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = first1.Next();
        if (harmonics > 0.0f) v += harmonics * second.Next() + harmonics * 0.5f * third.Next();
        b.s[first + i] += v * gain * envelope.At(t);
    }
}

// Filtered noise burst: `tone` 0 is a dull thump, 1 a bright hiss.
void AddNoise(Buffer& b, float start, float length, float gain, float tone, float decay, Noise& noise) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    float low = 0.0f;
    // The share of the gap to the new noise value closed per sample, a one-pole low-pass: tone 0
    // gives 0.02 and tone 1 gives 0.92. Stone at 0.7 gives 0.65, so it follows the noise far more
    // closely than snow at 0.2, which gives 0.2.
    const float k = 0.02f + 0.9f * tone;
    Envelope envelope(0.002f, decay);
    for (std::size_t i = 0; i < count && first + i < b.s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        low += (noise.Next() - low) * k;
        b.s[first + i] += low * gain * envelope.At(t);
    }
}

void AddSweep(Buffer& b, float start, float f0, float f1, float length, float gain, float decay) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    float phase = 0.0f;
    Envelope envelope(0.003f, decay);
    for (std::size_t i = 0; i < count && first + i < b.s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = f0 + (f1 - f0) * (t / length);
        // The phase is summed step by step because the frequency changes. Sin(kTau * f * t) would
        // bend too fast: a sweep from 140 to 50 would pass through zero and end at -40.
        phase += kTau * f / kRate;
        b.s[first + i] += std::sin(phase) * gain * envelope.At(t);
    }
}

// Only loud mixes are scaled: a peak of 1.8 is halved to 0.9, while a peak of 0.3 stays, so quiet
// recipes keep their level. With the peak at 0.9 at most, samples stay within 28800, inside the
// 16-bit range. An empty buffer gives a clip without samples.
ClipPtr Finish(const std::string& name, const Buffer& b) {
    auto clip = std::make_shared<AudioClip>();
    clip->Name = name;
    float peak = 0.0f;
    for (float v : b.s) peak = std::max(peak, std::abs(v));
    const float scale = peak > 0.9f ? 0.9f / peak : 1.0f;
    clip->Samples.reserve(b.s.size());
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        // Short fades at both ends keep clicks out of the clip edges.
        const float edge = std::min({1.0f, static_cast<float>(i) / 64.0f, static_cast<float>(b.s.size() - i) / 64.0f});
        clip->Samples.push_back(static_cast<std::int16_t>(std::clamp(b.s[i] * scale * edge, -1.0f, 1.0f) * 32000.0f));
    }
    return clip;
}

struct Surface {
    const char* name;
    float tone;     // brightness of the noise
    float body;     // frequency of the low thump
    float decay;
};
// The names here become the endings of the footstep and landing clip names, so a new row adds both
// clips and an entry in SurfaceNames.
const Surface kSurfaces[] = {
    {"grass", 0.25f, 90.0f, 0.05f}, {"stone", 0.7f, 160.0f, 0.03f}, {"sand", 0.45f, 70.0f, 0.07f},
    {"wood", 0.35f, 200.0f, 0.04f}, {"snow", 0.2f, 60.0f, 0.08f},   {"water", 0.6f, 120.0f, 0.12f},
};

ClipPtr Footstep(const std::string& name, const Surface& s, bool landing) {
    Noise noise;
    Buffer b(landing ? 0.35f : 0.18f);
    // T of the sample count is the length of the buffer in seconds, so the noise lasts the whole
    // clip.
    AddNoise(b, 0.0f, b.T(b.s.size()), landing ? 0.9f : 0.6f, s.tone, s.decay * (landing ? 2.0f : 1.0f), noise);
    AddTone(b, 0.0f, s.body, landing ? 0.3f : 0.12f, landing ? 0.7f : 0.35f, 0.002f, landing ? 0.08f : 0.04f);
    return Finish(name, b);
}

ClipPtr MusicLoop() {
    // Eight bars of a gentle pentatonic tune over soft chords, 96 beats per minute.
    const float beat = 60.0f / 96.0f;
    // 32 beats of 0.625 s make 20 s, which is eight bars of four beats.
    Buffer b(beat * 32.0f);
    const float chords[4][3] = {{261.6f, 329.6f, 392.0f}, {220.0f, 261.6f, 329.6f},
                                {174.6f, 220.0f, 261.6f}, {196.0f, 246.9f, 293.7f}};
    for (int bar = 0; bar < 8; ++bar) {
        // The four chords go round twice, each an octave below its table value and one bar long:
        // bar 3 starts at 7.5 s.
        for (float f : chords[bar % 4]) AddTone(b, static_cast<float>(bar) * 4.0f * beat, f * 0.5f, 4.0f * beat, 0.06f, 0.2f, 2.5f);
    }
    // One entry per beat, 0 being a rest.
    const float melody[32] = {523.3f, 0, 587.3f, 659.3f, 784.0f, 0, 659.3f, 0, 587.3f, 523.3f, 440.0f, 0, 523.3f, 0, 0, 0,
                              440.0f, 0, 523.3f, 587.3f, 659.3f, 0, 587.3f, 523.3f, 587.3f, 0, 392.0f, 0, 523.3f, 0, 0, 0};
    for (int i = 0; i < 32; ++i) {
        // Each note lasts one and a half beats, so it rings on into the next.
        if (melody[i] > 0.0f) AddTone(b, static_cast<float>(i) * beat, melody[i], beat * 1.5f, 0.12f, 0.01f, 0.35f, 0.15f);
    }
    return Finish("music_loop", b);
}
}  // namespace

const std::vector<std::string>& SurfaceNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Surface& s : kSurfaces) out.emplace_back(s.name);
        return out;
    }();
    return names;
}

// The fixed names are kept by hand in step with the branches of SynthesiseClip; one listed only
// here would get null there.
std::vector<std::string> SynthesisedClipNames() {
    std::vector<std::string> names = {"click", "building_placed", "building_completed", "level_up", "coins",
                                      "block_place", "block_break", "water_splash", "music_loop",
                                      "out_of_reach", "cancel"};
    for (const std::string& s : SurfaceNames()) {
        names.push_back("footstep_" + s);
        names.push_back("landing_" + s);
    }
    return names;
}

ClipPtr SynthesiseClip(const std::string& name) {
    Noise noise;
    if (name == "click") {
        Buffer b(0.06f);
        AddTone(b, 0.0f, 1800.0f, 0.06f, 0.5f, 0.001f, 0.012f);
        AddNoise(b, 0.0f, 0.02f, 0.2f, 0.9f, 0.005f, noise);
        return Finish(name, b);
    }
    if (name == "building_placed") {
        Buffer b(0.5f);
        AddSweep(b, 0.0f, 140.0f, 50.0f, 0.45f, 0.9f, 0.15f);
        AddNoise(b, 0.0f, 0.3f, 0.5f, 0.15f, 0.08f, noise);
        return Finish(name, b);
    }
    if (name == "building_completed") {
        Buffer b(1.6f);
        const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
        for (int i = 0; i < 4; ++i) AddTone(b, 0.12f * static_cast<float>(i), notes[i], 0.6f, 0.35f, 0.005f, 0.25f, 0.3f);
        // The four notes sound again together at 0.5 s, over the end of the run, and last exactly
        // to the end of the buffer at 1.6 s.
        for (float f : {523.3f, 659.3f, 784.0f, 1046.5f}) AddTone(b, 0.5f, f, 1.1f, 0.2f, 0.01f, 0.5f, 0.3f);
        return Finish(name, b);
    }
    if (name == "level_up") {
        Buffer b(1.2f);
        const float notes[] = {784.0f, 987.8f, 1174.7f, 1568.0f};
        for (int i = 0; i < 4; ++i) AddTone(b, 0.08f * static_cast<float>(i), notes[i], 1.0f, 0.3f, 0.002f, 0.4f, 0.1f);
        return Finish(name, b);
    }
    if (name == "coins") {
        Buffer b(0.45f);
        for (int i = 0; i < 3; ++i) {
            const float t = 0.07f * static_cast<float>(i);
            AddTone(b, t, 1975.5f, 0.3f, 0.3f, 0.001f, 0.08f);
            // The last of these starts at 0.16 s and would end at 0.46 s, so the buffer's end
            // trims its final 0.01 s.
            AddTone(b, t + 0.02f, 2637.0f, 0.3f, 0.2f, 0.001f, 0.1f);
        }
        return Finish(name, b);
    }
    if (name == "block_place") {
        Buffer b(0.15f);
        AddTone(b, 0.0f, 220.0f, 0.12f, 0.6f, 0.001f, 0.03f);
        AddNoise(b, 0.0f, 0.08f, 0.4f, 0.4f, 0.02f, noise);
        return Finish(name, b);
    }
    if (name == "block_break") {
        Buffer b(0.3f);
        AddNoise(b, 0.0f, 0.3f, 0.9f, 0.65f, 0.07f, noise);
        AddTone(b, 0.0f, 130.0f, 0.1f, 0.4f, 0.001f, 0.03f);
        return Finish(name, b);
    }
    if (name == "water_splash") {
        Buffer b(0.8f);
        AddNoise(b, 0.0f, 0.8f, 0.8f, 0.55f, 0.2f, noise);
        AddSweep(b, 0.0f, 600.0f, 200.0f, 0.25f, 0.25f, 0.08f);
        return Finish(name, b);
    }
    if (name == "out_of_reach") {
        // Soft and low: a hint, not an alarm.
        Buffer b(0.16f);
        AddTone(b, 0.0f, 330.0f, 0.07f, 0.18f, 0.006f, 0.04f);
        // Starts just as the first tone ends, and fills the clip to 0.16 s.
        AddTone(b, 0.07f, 247.0f, 0.09f, 0.16f, 0.006f, 0.05f);
        return Finish(name, b);
    }
    if (name == "cancel") {
        // A short falling blip over a dull knock: refused, not broken.
        Buffer b(0.2f);
        AddSweep(b, 0.0f, 440.0f, 220.0f, 0.16f, 0.32f, 0.06f);
        AddTone(b, 0.0f, 150.0f, 0.1f, 0.3f, 0.002f, 0.03f);
        return Finish(name, b);
    }
    if (name == "music_loop") return MusicLoop();
    for (const Surface& s : kSurfaces) {
        if (name == std::string("footstep_") + s.name) return Footstep(name, s, false);
        if (name == std::string("landing_") + s.name) return Footstep(name, s, true);
    }
    return nullptr;
}

}  // namespace Engine
