#include "game/world/Curve.h"

#include <limits>

#include "game/world/Lanes.h"

namespace Brickvale {
namespace {

// The cubic Hermite span from key 0 to key 1 at `time`, for one time or for
// four lanes of them (T): one order of operations, so each lane rounds as a
// lone time does.
template <class T>
T Hermite(T time, T t0, T t1, T v0, T v1, T out0, T in1) {
    const T dt = t1 - t0;
    const T s = (time - t0) / dt;
    const T s2 = s * s;
    const T s3 = s2 * s;
    const T h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const T h10 = s3 - 2.0f * s2 + s;
    const T h01 = -2.0f * s3 + 3.0f * s2;
    const T h11 = s3 - s2;
    return h00 * v0 + h10 * dt * out0 + h01 * v1 + h11 * dt * in1;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    if (_keys.size() < 3) return;
    const std::size_t inner = _keys.size() - 2;
    _innerTimes.assign((inner + 3) / 4, Lane4f{} + std::numeric_limits<float>::infinity());
    for (std::size_t k = 0; k < inner; ++k) _innerTimes[k / 4][k % 4] = _keys[k + 1].Time;
}

inline std::size_t Curve::KeyAfter(float time) const {
    // Keys are in increasing time, so the first key after `time` comes right
    // after the inner keys at or before it (a time that is no number is after
    // none of them and stays in the first span).
    const Lane4f times = Lane4f{} + time;
    Lane4i counted{};
    for (const Lane4f& keyTimes : _innerTimes) counted -= keyTimes <= times;  // true is -1
    return 1 + static_cast<std::size_t>(counted[0] + counted[1] + counted[2] + counted[3]);
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (_keys.size() == 1 || time <= _keys.front().Time) return _keys.front().Value;
    if (time >= _keys.back().Time) return _keys.back().Value;
    const std::size_t next = KeyAfter(time);
    const Keyframe& k1 = _keys[next];
    const Keyframe& k0 = _keys[next - 1];
    return Hermite(time, k0.Time, k1.Time, k0.Value, k1.Value, k0.OutTangent, k1.InTangent);
}

void Curve::EvaluateMany(std::span<const float> times, std::span<float> out) const {
    std::size_t i = 0;
    if (_keys.size() >= 2) {
        const float first = _keys.front().Time, last = _keys.back().Time;
        for (; i + 4 <= times.size(); i += 4) {
            // The spans' keys lane by lane; a time outside the keys (or no
            // number) borrows the first span and is answered alone below.
            Lane4f time{}, t0{}, t1{}, v0{}, v1{}, out0{}, in1{};
            bool alone = false;
            for (int lane = 0; lane < 4; ++lane) {
                const float t = times[i + static_cast<std::size_t>(lane)];
                const bool inside = t > first && t < last;
                alone |= !inside;
                const std::size_t next = inside ? KeyAfter(t) : 1;
                const Keyframe& k0 = _keys[next - 1];
                const Keyframe& k1 = _keys[next];
                time[lane] = inside ? t : k0.Time;
                t0[lane] = k0.Time;
                t1[lane] = k1.Time;
                v0[lane] = k0.Value;
                v1[lane] = k1.Value;
                out0[lane] = k0.OutTangent;
                in1[lane] = k1.InTangent;
            }
            const Lane4f value = Hermite(time, t0, t1, v0, v1, out0, in1);
            for (int lane = 0; lane < 4; ++lane) out[i + static_cast<std::size_t>(lane)] = value[lane];
            if (alone)
                for (std::size_t k = i; k < i + 4; ++k)
                    if (!(times[k] > first && times[k] < last)) out[k] = Evaluate(times[k]);
        }
    }
    for (; i < times.size(); ++i) out[i] = Evaluate(times[i]);
}

}  // namespace Brickvale
