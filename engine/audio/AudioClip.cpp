/*
 * Converts between decibels and linear gain with a shared floor: a gain of 0.0001 is exactly -80
 * dB.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace Engine {

float DecibelsToLinear(float decibels) {
    if (decibels <= -80.0f) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float LinearToDecibels(float linear) {
    if (linear <= 0.0001f) return -80.0f;
    return 20.0f * std::log10(linear);
}

}  // namespace Engine
