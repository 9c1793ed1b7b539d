#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Deeper than any file of the game nests; a deeper one is damaged or hostile,
// and values nested that deep would overflow the stack of whoever walks them.
inline constexpr int MaxJsonDepth = 64;

// Why a text did not parse, and where: Field is the path to the value being
// read ("biomes[2].top"; empty at the top level).
struct JsonTextError {
    std::string Field;
    std::string Reason;
    [[nodiscard]] std::string Message() const {
        return Field.empty() ? Reason : "field '" + Field + "': " + Reason;
    }
};

// One pass over the text that builds nothing: checks the syntax, that every
// number fits a double and that nothing nests deeper than maxDepth.
bool CheckJsonText(std::string_view text, JsonTextError& error, int maxDepth = MaxJsonDepth);

// Parses JSON text (nlohmann::json or ordered_json) once CheckJsonText has
// passed it; otherwise no value, and `error` says why and where. Never throws.
template <typename J>
std::optional<J> ParseJsonText(std::string_view text, JsonTextError& error, int maxDepth = MaxJsonDepth) {
    if (!CheckJsonText(text, error, maxDepth)) return std::nullopt;
    try {
        return J::parse(text);
    } catch (const typename J::exception& e) {
        error = {{}, std::string("not valid JSON (") + e.what() + ")"};
    }
    return std::nullopt;
}

}  // namespace Engine
