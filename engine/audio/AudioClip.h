#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Mono 16-bit samples at kSampleRate, made by code or loaded.
struct AudioClip {
    static constexpr int kSampleRate = 44100;
    std::string Name;
    std::vector<std::int16_t> Samples;
    float Seconds() const { return static_cast<float>(Samples.size()) / static_cast<float>(kSampleRate); }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Decibels to a linear gain; -80 dB and below is silence.
float DecibelsToLinear(float decibels);
float LinearToDecibels(float linear);

}  // namespace Engine
