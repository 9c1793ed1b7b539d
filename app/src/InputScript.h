#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/InputEvent.h"

namespace Brickvale::App {

struct TimedInputEvent {
    std::int64_t Frame = 0;
    Engine::InputEvent Event;
};

// A replay of timed input: a JSON list of events, each delivered at the start
// of its frame (frame 0 is the first one) through the same path as real input.
class InputScript {
public:
    // Throws std::runtime_error naming the event's index and what is wrong.
    static InputScript Parse(std::string_view json);
    static InputScript Load(const std::filesystem::path& file);

    // The events of one frame, in file order.
    std::vector<Engine::InputEvent> EventsFor(std::int64_t frame) const;
    const std::vector<TimedInputEvent>& Events() const { return _events; }
    std::int64_t LastFrame() const { return _events.empty() ? -1 : _events.back().Frame; }

private:
    std::vector<TimedInputEvent> _events;  // sorted by frame, stable
};

}  // namespace Brickvale::App
