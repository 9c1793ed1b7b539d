#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "game/world/Lanes.h"

namespace Brickvale {

struct Keyframe {
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;
    float OutTangent = 0.0f;
};

// A keyframed curve: cubic Hermite between neighbouring keys, held at the end
// values outside them. Keys must be in strictly increasing time.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    [[nodiscard]] float Evaluate(float time) const;
    // Evaluate of every time (out[i] for times[i], the very same values), four at a time.
    void EvaluateMany(std::span<const float> times, std::span<float> out) const;
    [[nodiscard]] const std::vector<Keyframe>& Keys() const { return _keys; }

private:
    // The index of the first key after `time`, which lies strictly inside the keys' range.
    [[nodiscard]] std::size_t KeyAfter(float time) const;

    std::vector<Keyframe> _keys;
    // The times of the keys between the first and the last, four to a vector,
    // the last vector filled up with infinity: the keys at or before a time
    // are counted four at a time, without a branch that depends on the time.
    std::vector<Lane4f> _innerTimes;
};

}  // namespace Brickvale
