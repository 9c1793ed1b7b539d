#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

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

    // The span of a time is looked up in equal slices of the keys' range,
    // each knowing the first key after its start; a step or two settles it.
    static constexpr int kSlices = 64;

    std::vector<Keyframe> _keys;
    std::array<std::uint32_t, kSlices> _firstKeyAfter{};
    float _slicesPerTime = 0.0f;
};

}  // namespace Brickvale
