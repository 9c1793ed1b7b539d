/*
 * Parses the processor and interaction texts of a binding. ParseCalls splits a text into named
 * calls with number parameters and knows nothing of their meaning; ParseProcessors and
 * ParseInteractions then check the names and fill in the result. Malformed text and unknown names
 * throw std::invalid_argument, so a caller gets a complete result or an exception.
 */
#include "engine/input/InputModifiers.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/CharConv.h"

namespace Engine {
namespace {
// The views point into the text given to ParseCalls, so a Call must not outlive it.
struct Call {
    std::string_view Name;
    std::vector<std::pair<std::string_view, float>> Parameters;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

float ParseNumber(std::string_view text, std::string_view context) {
    text = Trim(text);
    float value = 0.0f;
    const auto [end, error] = Engine::FromChars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, so "1.5x" is an error and not 1.5.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("'" + std::string(text) + "' is not a number in '" + std::string(context) + "'");
    }
    return value;
}

// "A(x=1,y=2),B" -> calls. Parameters are numbers.
std::vector<Call> ParseCalls(std::string_view text) {
    std::vector<Call> calls;
    std::string_view rest = text;
    while (!Trim(rest).empty()) {
        rest = Trim(rest);
        Call call;
        // Whichever of '(' and ',' comes first decides: '(' opens parameters, while ',' or the end
        // of the text closes a bare name. In "A(x=1,y=2),B" open is 1 and close is 9, so
        // parameters is the 7 characters "x=1,y=2" and ",B" remains.
        const auto open = rest.find_first_of("(,");
        call.Name = Trim(rest.substr(0, open));
        if (call.Name.empty()) throw std::invalid_argument("a name is missing in '" + std::string(text) + "'");
        if (open != std::string_view::npos && rest[open] == '(') {
            const auto close = rest.find(')', open);
            if (close == std::string_view::npos)
                throw std::invalid_argument("')' is missing in '" + std::string(text) + "'");
            std::string_view parameters = rest.substr(open + 1, close - open - 1);
            while (!Trim(parameters).empty()) {
                const auto comma = parameters.find(',');
                const std::string_view pair = parameters.substr(0, comma);
                const auto equals = pair.find('=');
                if (equals == std::string_view::npos) {
                    throw std::invalid_argument("parameter '" + std::string(Trim(pair)) + "' needs name=value");
                }
                call.Parameters.emplace_back(Trim(pair.substr(0, equals)), ParseNumber(pair.substr(equals + 1), text));
                if (comma == std::string_view::npos) break;
                parameters.remove_prefix(comma + 1);
            }
            rest.remove_prefix(close + 1);
            rest = Trim(rest);
            if (!rest.empty()) {
                if (rest.front() != ',')
                    throw std::invalid_argument("',' expected after ')' in '" + std::string(text) + "'");
                // Dropping the ',' leaves the next name at the front. Nothing demands a name after
                // it, so "A(x=1)," yields one call, while a leading ',' throws for a missing name.
                rest.remove_prefix(1);
            }
        } else {
            rest = open == std::string_view::npos ? std::string_view() : rest.substr(open + 1);
        }
        calls.push_back(std::move(call));
    }
    return calls;
}
}  // namespace

std::vector<InputProcessor> ParseProcessors(std::string_view text) {
    std::vector<InputProcessor> processors;
    for (const Call& call : ParseCalls(text)) {
        if (call.Name != "ScaleVector2") {
            throw std::invalid_argument("unknown processor '" + std::string(call.Name) + "' (known: ScaleVector2)");
        }
        // A parameter left out keeps the default of InputProcessor, and one given twice takes the
        // later value. The list keeps the order of the text.
        InputProcessor processor;
        for (const auto& [name, value] : call.Parameters) {
            if (name == "x") {
                processor.Scale.x = value;
            } else if (name == "y") {
                processor.Scale.y = value;
            } else {
                throw std::invalid_argument("ScaleVector2 has no parameter '" + std::string(name) + "' (x, y)");
            }
        }
        processors.push_back(processor);
    }
    return processors;
}

std::optional<PressInteraction> ParseInteractions(std::string_view text) {
    const std::vector<Call> calls = ParseCalls(text);
    // Blank text means no interaction, which differs from "Press" without parameters: that returns
    // a PressInteraction with its default PressPoint.
    if (calls.empty()) return std::nullopt;
    if (calls.size() > 1)
        throw std::invalid_argument("only one interaction is supported, got '" + std::string(text) + "'");
    const Call& call = calls.front();
    if (call.Name != "Press") {
        throw std::invalid_argument("unknown interaction '" + std::string(call.Name) + "' (known: Press)");
    }
    PressInteraction press;
    for (const auto& [name, value] : call.Parameters) {
        if (name != "pressPoint") {
            throw std::invalid_argument("Press has no parameter '" + std::string(name) + "' (pressPoint)");
        }
        // The negated comparison also refuses NaN, for which value > 0 is false; a test for value
        // <= 0 would let it through.
        if (!(value > 0.0f)) throw std::invalid_argument("Press needs a pressPoint above 0");
        press.PressPoint = value;
    }
    return press;
}

}  // namespace Engine
