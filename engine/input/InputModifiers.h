#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

// A processor changes a binding's value before the action sees it.
struct InputProcessor {
    enum class Kind { ScaleVector2 };
    Kind Type = Kind::ScaleVector2;
    glm::vec2 Scale{1.0f, 1.0f};  // ScaleVector2(x=…,y=…); 1 when left out

    glm::vec2 Apply(glm::vec2 value) const { return value * Scale; }
};

// "Press": the action starts and performs when the control crosses the press
// point and cancels when it falls back below the release point.
struct PressInteraction {
    float PressPoint = 0.5f;
    float ReleasePoint() const { return PressPoint * 0.75f; }
};

// Parse "ScaleVector2" or "ScaleVector2(x=2,y=0.5)", comma separated; throw
// std::invalid_argument naming what is wrong.
std::vector<InputProcessor> ParseProcessors(std::string_view text);
// Parse "" or "Press" / "Press(pressPoint=0.6)"; only one interaction.
std::optional<PressInteraction> ParseInteractions(std::string_view text);

}  // namespace Engine
