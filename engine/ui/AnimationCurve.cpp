/*
 * Evaluates keyframed curves with cubic Hermite interpolation and loads them from JSON. Every way
 * of building a curve from keys passes through the sorting constructor, and Evaluate depends on
 * that order for its binary search. Loading turns parse and type errors into a logged nullopt.
 */
#include "engine/ui/AnimationCurve.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : _keys(std::move(keys)) {
    // Keys with equal times may end up in either order, as std::sort is not stable.
    std::sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().Time) return _keys.front().Value;
    if (time >= _keys.back().Time) return _keys.back().Value;
    // The two checks above leave a time strictly inside the range, so next is neither the first
    // key nor the end.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.Time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float dt = b.Time - a.Time;
    if (dt <= 0.0f) return b.Value;
    const float t = (time - a.Time) / dt;
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are slopes per unit of time, so dt scales them to the segment. Linear(0, 0, 2, 4)
    // at 0.5 gives 0.5625 + 0.625 - 0.1875 = 1.
    return h00 * a.Value + h10 * dt * a.OutTangent + h01 * b.Value + h11 * dt * b.InTangent;
}

std::optional<AnimationCurve> LoadCurve(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file);
    if (!in) {
        Log::error("Cannot open curve file {}", file.string());
        return std::nullopt;
    }
    try {
        const nlohmann::json doc = nlohmann::json::parse(in);
        if (!doc.contains(name) || !doc[name].is_array() || doc[name].empty()) {
            Log::error("Curve '{}' is missing from {}", name, file.string());
            return std::nullopt;
        }
        std::vector<AnimationCurve::Key> keys;
        for (const auto& k : doc[name]) {
            // A missing time or value throws and rejects the whole curve; missing tangents default
            // to flat.
            keys.push_back({k.at("time").get<float>(), k.at("value").get<float>(), k.value("in", 0.0f),
                            k.value("out", 0.0f)});
        }
        return AnimationCurve(std::move(keys));
    } catch (const std::exception& e) {
        Log::error("Curve file {} is malformed: {}", file.string(), e.what());
        return std::nullopt;
    }
}

}  // namespace Engine
