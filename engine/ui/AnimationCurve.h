#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// A keyframed curve with Hermite tangents, as designers author easing and
// animation curves.
class AnimationCurve {
public:
    struct Key {
        float Time = 0.0f;
        float Value = 0.0f;
        float InTangent = 0.0f;
        float OutTangent = 0.0f;
    };
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return _keys; }
    [[nodiscard]] bool Empty() const { return _keys.empty(); }

private:
    std::vector<Key> _keys;
};

// Reads the curves of a JSON file: {"Name": [{"time":0,"value":0,"in":0,"out":1}, ...]}.
// A missing or malformed file or curve gives nullopt and a logged reason.
std::optional<AnimationCurve> LoadCurve(const std::filesystem::path& file, const std::string& name);

}  // namespace Engine
