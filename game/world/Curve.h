#pragma once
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
    explicit Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {}

    [[nodiscard]] float Evaluate(float time) const;
    [[nodiscard]] const std::vector<Keyframe>& Keys() const { return _keys; }

private:
    std::vector<Keyframe> _keys;
};

}  // namespace Brickvale
