// The services' settings (content/services/services.json): refused with a
// message, never an exception.
#include "game/services/ServiceSettings.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzInput::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Brickvale::ServiceSettings settings;
    std::string error;
    (void)Brickvale::LoadServiceSettings(FuzzInput::WriteFile("services.json", FuzzInput::Text(data, size)), settings,
                                         error);
    return 0;
}
