// The preferences file: a damaged one is moved aside and the defaults used.
#include "engine/platform/Preferences.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzInput::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = FuzzInput::Scratch() / "prefs";
    // Emptied for each input, so that nothing an earlier one left beside the file can change how
    // this one is read; WriteFile makes the folder again.
    std::filesystem::remove_all(folder);
    const auto file = FuzzInput::WriteFile("prefs/preferences.json", FuzzInput::Text(data, size));
    Engine::Preferences preferences(file);
    (void)preferences.GetInt("GraphicsQuality", 1);
    (void)preferences.GetFloat("Music", 1.0f);
    (void)preferences.GetString("Language", "zh");
    // Set after the reads, so that they see what the file gave.
    preferences.SetInt("GraphicsQuality", 2);
    (void)preferences.Save();
    return 0;
}
