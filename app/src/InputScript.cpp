/*
 * Reads a JSON list of timed input events and hands them out by frame number. Load reads the file
 * and passes its text to Parse, which checks each entry, converts it with ParseEvent and sorts the
 * result by frame. The small field readers throw an EventError naming the field; Parse catches it
 * and adds the event's index, so one bad entry rejects the whole script. EventsFor then finds a
 * frame's events by binary search, which depends on that sort.
 */
#include "app/src/InputScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/JsonText.h"
#include "engine/platform/SdlKeys.h"

namespace Brickvale::App {
namespace {
using nlohmann::json;
using Type = Engine::InputEvent::Type;

// A type of its own lets Parse catch just the complaints about an event's content and add the
// index to them.
struct EventError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result refers into e, so it is valid only while the parsed document lives.
const json& Field(const json& e, const char* name) {
    auto it = e.find(name);
    if (it == e.end()) throw EventError(std::string("missing field '") + name + "'");
    return *it;
}

float Number(const json& e, const char* name) {
    const json& v = Field(e, name);
    if (!v.is_number()) throw EventError(std::string("field '") + name + "' must be a number");
    // Beyond a float's range the value would arrive as an infinity.
    const double value = v.get<double>();
    // 1e39, for example, is finite as a double but above a float's largest value, about 3.4e38.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) {
        throw EventError(std::string("field '") + name + "' is out of range (" + v.dump() + ")");
    }
    return static_cast<float>(value);
}

// A whole number within [min, max]; anything else names the field and the range.
std::int64_t WholeNumber(const json& e, const char* name, std::int64_t min, std::int64_t max) {
    const json& v = Field(e, name);
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    // The test goes by how the number was written: 5 passes, while 5.0 is stored as a
    // floating-point number and is refused.
    if (!v.is_number_integer()) throw EventError(std::string("field '") + name + "' must be a whole number from " + range);
    // Non-negative numbers arrive unsigned and may not fit an int64.
    const bool inRange = v.is_number_unsigned()
                             ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) && v.get<std::int64_t>() >= min
                             : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
    // 18446744073709551615 would read as -1 in an int64, so the unsigned comparison with max comes
    // first and the signed one runs only once the value is known to fit. This needs a max that is
    // not negative, as the callers here pass.
    if (!inRange) throw EventError(std::string("field '") + name + "' is out of range (" + v.dump() + "; " + range + ")");
    return v.get<std::int64_t>();
}

// The fallback covers only a missing field; one that is present but not a number, or out of range,
// still throws.
float NumberOr(const json& e, const char* name, float fallback) {
    return e.contains(name) ? Number(e, name) : fallback;
}

int Finger(const json& e) { return static_cast<int>(WholeNumber(e, "finger", 0, 9)); }

std::string String(const json& e, const char* name) {
    const json& v = Field(e, name);
    if (!v.is_string()) throw EventError(std::string("field '") + name + "' must be a string");
    return v.get<std::string>();
}

// Chooses the branch by the "type" string and fills only the fields that kind of event uses; the
// others keep InputEvent's defaults. Unknown names for types, keys, buttons and sticks throw, so a
// typing error stops the script from loading instead of dropping an event.
Engine::InputEvent ParseEvent(const json& e) {
    Engine::InputEvent ev;
    const std::string type = String(e, "type");
    if (type == "key_down" || type == "key_up") {
        ev.type = type == "key_down" ? Type::KeyDown : Type::KeyUp;
        const std::string name = String(e, "key");
        const auto key = Engine::KeyFromSdlName(name);
        if (!key) throw EventError("unknown key '" + name + "'");
        ev.key = *key;
    } else if (type == "mouse_move") {
        ev.type = Type::MouseMove;
        // Either coordinate makes both required: an event with x alone fails with "missing field
        // 'y'".
        ev.hasPosition = e.contains("x") || e.contains("y");
        if (ev.hasPosition) {
            ev.x = Number(e, "x");
            ev.y = Number(e, "y");
        }
        // A movement may accompany a position or stand alone; an axis left out counts as 0.
        ev.dx = NumberOr(e, "dx", 0.0f);
        ev.dy = NumberOr(e, "dy", 0.0f);
        if (!ev.hasPosition && !e.contains("dx") && !e.contains("dy")) {
            throw EventError("mouse_move needs x and y, or dx and dy");
        }
    } else if (type == "mouse_down" || type == "mouse_up") {
        ev.type = type == "mouse_down" ? Type::MouseDown : Type::MouseUp;
        const std::string button = String(e, "button");
        if (button == "left") {
            ev.button = Engine::MouseButton::Left;
        } else if (button == "right") {
            ev.button = Engine::MouseButton::Right;
        } else if (button == "middle") {
            ev.button = Engine::MouseButton::Middle;
        } else {
            throw EventError("unknown button '" + button + "' (left, right or middle)");
        }
        // Without x the event is sent with no position of its own.
        ev.hasPosition = e.contains("x");
        if (ev.hasPosition) {
            ev.x = Number(e, "x");
            ev.y = Number(e, "y");
        }
    } else if (type == "scroll") {
        ev.type = Type::Scroll;
        // Set explicitly, as a scroll carries only its dx and dy.
        ev.hasPosition = false;
        ev.dx = NumberOr(e, "dx", 0.0f);
        ev.dy = NumberOr(e, "dy", 0.0f);
    } else if (type == "touch_down" || type == "touch_move" || type == "touch_up") {
        ev.type = type == "touch_down" ? Type::TouchDown : type == "touch_up" ? Type::TouchUp : Type::TouchMove;
        ev.finger = Finger(e);
        ev.x = Number(e, "x");
        ev.y = Number(e, "y");
    } else if (type == "gamepad_stick") {
        ev.type = Type::GamepadStickMove;
        ev.hasPosition = false;
        const std::string stick = String(e, "stick");
        if (stick == "left") {
            ev.stick = Engine::GamepadStick::Left;
        } else if (stick == "right") {
            ev.stick = Engine::GamepadStick::Right;
        } else {
            throw EventError("unknown stick '" + stick + "' (left or right)");
        }
        ev.x = Number(e, "x");
        ev.y = Number(e, "y");
        // Each axis is checked separately and the ends are allowed, so a full diagonal of 1, 1
        // passes.
        if (ev.x < -1.0f || ev.x > 1.0f || ev.y < -1.0f || ev.y > 1.0f) {
            throw EventError("stick x and y must lie in [-1, 1]");
        }
    } else if (type == "text") {
        ev.type = Type::Text;
        ev.text = String(e, "text");
    } else if (type == "text_editing") {
        ev.type = Type::TextEditing;
        ev.text = String(e, "text");
    } else if (type == "resize") {
        ev.type = Type::Resize;
        // The sizes --size accepts.
        ev.width = static_cast<int>(WholeNumber(e, "width", 1, 99999));
        ev.height = static_cast<int>(WholeNumber(e, "height", 1, 99999));
    } else {
        throw EventError("unknown type '" + type + "'");
    }
    return ev;
}

}  // namespace

// Faults in the JSON text or its outermost list are reported for the script as a whole; faults
// inside an entry carry that entry's index.
InputScript InputScript::Parse(std::string_view text) {
    Engine::JsonTextError error;
    const std::optional<json> parsed = Engine::ParseJsonText<json>(text, error);
    if (!parsed) throw std::runtime_error("script: " + error.Message());
    const json& doc = *parsed;
    if (!doc.is_array()) throw std::runtime_error("script must be a JSON list of events");
    InputScript script;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const json& e = doc[i];
        try {
            // Checked inside the try so that this message gets the index too.
            if (!e.is_object()) throw EventError("must be an object");
            const std::int64_t frame = WholeNumber(e, "frame", 0, std::numeric_limits<std::int64_t>::max());
            script._events.push_back({frame, ParseEvent(e)});
        } catch (const EventError& err) {
            // The index counts from 0 in file order, since sorting waits until every entry has
            // been read.
            throw std::runtime_error("script event " + std::to_string(i) + ": " + err.what());
        }
    }
    // Stable, so events of one frame keep their file order and a key_down written before its
    // key_up stays ahead of it. Frames 5, 2, 5 become 2, 5, 5 with the first 5 still first.
    // EventsFor and LastFrame both rely on this order.
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const TimedInputEvent& a, const TimedInputEvent& b) { return a.Frame < b.Frame; });
    return script;
}

// Takes the whole file into memory, in binary mode so the bytes reach the parser unchanged.
// Besides its own error for a file that cannot be opened, it lets Parse's errors through.
InputScript InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read script " + file.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str());
}

std::vector<Engine::InputEvent> InputScript::EventsFor(std::int64_t frame) const {
    std::vector<Engine::InputEvent> out;
    // Finds the first event at or after the frame. If that event belongs to a later frame, the
    // loop ends at once and the list is empty.
    auto it = std::lower_bound(_events.begin(), _events.end(), frame,
                               [](const TimedInputEvent& e, std::int64_t f) { return e.Frame < f; });
    // Copies the events, so a caller may move from the result and the script stays intact.
    for (; it != _events.end() && it->Frame == frame; ++it) out.push_back(it->Event);
    return out;
}

}  // namespace Brickvale::App
