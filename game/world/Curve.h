#pragma once
#include <array>
#include <cstdint>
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

    [[nodiscard]] float Evaluate(float time) const;  // inline below: the terrain calls it for every column
    [[nodiscard]] const std::vector<Keyframe>& Keys() const { return _keys; }

private:
    // The span of a time is looked up in equal slices of the keys' range,
    // each knowing the first key after its start; a step or two settles it.
    static constexpr int kSlices = 64;

    std::vector<Keyframe> _keys;
    std::array<std::uint32_t, kSlices> _firstKeyAfter{};
    float _slicesPerTime = 0.0f;
};

inline float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().Time) return _keys.front().Value;
    if (time >= _keys.back().Time) return _keys.back().Value;
    // The first key after `time`: the slice gives a guess, which is put right
    // however the slice's start rounded (a time that is no number stays in the first span).
    const float at = (time - _keys.front().Time) * _slicesPerTime;
    const int slice = at >= 0.0f && at < static_cast<float>(kSlices) ? static_cast<int>(at) : at >= 0.0f ? kSlices - 1 : 0;
    std::size_t next = _firstKeyAfter[static_cast<std::size_t>(slice)];
    while (next > 1 && _keys[next - 1].Time > time) --next;
    while (next + 1 < _keys.size() && _keys[next].Time <= time) ++next;
    const Keyframe& k1 = _keys[next];
    const Keyframe& k0 = _keys[next - 1];
    const float dt = k1.Time - k0.Time;
    const float s = (time - k0.Time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.Value + h10 * dt * k0.OutTangent + h01 * k1.Value + h11 * dt * k1.InTangent;
}

}  // namespace Brickvale
