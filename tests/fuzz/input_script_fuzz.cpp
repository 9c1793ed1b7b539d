// The input script reader: anything but a clean list of events is refused
// with a std::runtime_error naming the event.
#include <stdexcept>

#include "app/src/InputScript.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzInput::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto script = Brickvale::App::InputScript::Parse(FuzzInput::Text(data, size));
        for (std::int64_t frame = 0; frame <= script.LastFrame() && frame < 64; ++frame) (void)script.EventsFor(frame);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
