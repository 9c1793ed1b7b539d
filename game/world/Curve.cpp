#include "game/world/Curve.h"

namespace Brickvale {

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    if (_keys.size() < 2) return;
    const float start = _keys.front().Time;
    _slicesPerTime = static_cast<float>(kSlices) / (_keys.back().Time - start);
    std::size_t next = 1;
    for (int slice = 0; slice < kSlices; ++slice) {
        const float sliceStart = start + static_cast<float>(slice) / _slicesPerTime;
        while (next + 1 < _keys.size() && _keys[next].Time <= sliceStart) ++next;
        _firstKeyAfter[static_cast<std::size_t>(slice)] = static_cast<std::uint32_t>(next);
    }
}

float Curve::Evaluate(float time) const {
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
