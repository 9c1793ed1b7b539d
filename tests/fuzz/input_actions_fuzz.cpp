// The input-action asset (content/input/*.json): bad data is an InputAssetError.
#include "engine/input/InputActionAsset.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzInput::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The asset is loaded by path, so the bytes go to a scratch file first; anything but an
    // InputAssetError escapes and stops the fuzzer.
    try {
        (void)Engine::InputActionAsset::Load(FuzzInput::WriteFile("InputController.json", FuzzInput::Text(data, size)));
    } catch (const Engine::InputAssetError&) {
    }
    return 0;
}
