// A building model's text (content/buildings/*.txt).
#include "game/state/BuildingModelText.h"
#include "game/state/CatalogueFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzInput::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Only CatalogueError counts as a refusal; any other exception leaves this function and stops
    // the fuzzer as a crash.
    try {
        (void)Brickvale::ParseModelText(FuzzInput::Text(data, size), "model.txt");
    } catch (const Brickvale::CatalogueError&) {
    }
    return 0;
}
