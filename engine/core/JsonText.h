#pragma once
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

namespace Detail {
struct JsonFrame {
    bool IsArray = false;
    std::size_t Index = 0;
    std::string Key;
};

std::string JsonPath(const std::vector<JsonFrame>& frames);
// nlohmann's message without its "[json.exception...] " tag.
std::string JsonReason(const char* what);

struct JsonTooDeep {};
}  // namespace Detail

// Parses JSON text (nlohmann::json or ordered_json). Bad syntax, numbers
// beyond the range of a double and nesting deeper than maxDepth give no
// value and say why and where in `error`; nothing throws.
template <typename J>
std::optional<J> ParseJsonText(std::string_view text, JsonTextError& error, int maxDepth = MaxJsonDepth) {
    using Event = typename J::parse_event_t;
    std::vector<Detail::JsonFrame> frames;
    auto advance = [&frames] {
        if (!frames.empty() && frames.back().IsArray) ++frames.back().Index;
    };
    auto track = [&](int /*depth*/, Event event, J& parsed) -> bool {
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (static_cast<int>(frames.size()) >= maxDepth) throw Detail::JsonTooDeep{};
                frames.push_back({event == Event::array_start, 0, {}});
                break;
            case Event::key:
                if (!frames.empty()) frames.back().Key = parsed.template get<std::string>();
                break;
            case Event::object_end:
            case Event::array_end:
                if (!frames.empty()) frames.pop_back();
                advance();
                break;
            case Event::value:
                advance();
                break;
        }
        return true;
    };
    try {
        return J::parse(text.begin(), text.end(), track);
    } catch (const Detail::JsonTooDeep&) {
        // Where the nesting starts is what helps; a path 64 levels long does not.
        frames.resize(std::min<std::size_t>(frames.size(), 2));
        error = {Detail::JsonPath(frames), "nested deeper than " + std::to_string(maxDepth) + " levels"};
    } catch (const typename J::out_of_range& e) {
        error = {Detail::JsonPath(frames), "the number is out of range (" + Detail::JsonReason(e.what()) + ")"};
    } catch (const typename J::exception& e) {
        error = {Detail::JsonPath(frames), "not valid JSON (" + Detail::JsonReason(e.what()) + ")"};
    }
    return std::nullopt;
}

}  // namespace Engine
