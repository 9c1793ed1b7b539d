// The world's content (voxel types, trees, biomes, curves, world settings),
// one file replaced by the fuzzer's bytes and the others the game's own, and
// the engine settings of settings.json. Bad data is a ContentError.
#include "game/world/ContentReader.h"
#include "game/world/WorldContent.h"
#include "game/world/WorldEngineSettings.h"
#include "tests/fuzz/FuzzInput.h"

namespace {
const char* const Files[] = {"voxel_types.json", "trees.json", "biomes.json", "curves.json", "world.json"};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzInput::Quiet();
    const auto world = FuzzInput::ContentFolder() / "world";
    std::filesystem::create_directories(FuzzInput::Scratch() / "world");
    // Copies rather than links: each run overwrites one of these in place, and writing through a
    // link would change the game's own content.
    for (const char* name : Files)
        std::filesystem::copy_file(world / name, FuzzInput::Scratch() / "world" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Brickvale;
    const std::size_t count = std::size(Files);
    // One choice more than there are world files: with five files the byte is taken modulo 6, so 0
    // to 4 replace that file and 5, or a byte of 11, goes to the engine settings.
    const auto [which, text] = FuzzInput::Choose(data, size, count + 1);
    try {
        if (which == count) {
            (void)LoadWorldEngineSettings(FuzzInput::WriteFile("settings.json", text));
        } else {
            const auto folder = FuzzInput::Scratch() / "world";
            const auto original = FuzzInput::ContentFolder() / "world" / Files[which];
            FuzzInput::WriteFile(std::filesystem::path("world") / Files[which], text);
            // The game's file has to be put back on failure too, or the next input would be read
            // beside this one's damage. Rethrowing lets the outer catch accept a ContentError
            // while anything else still stops the fuzzer.
            try {
                (void)LoadWorldContent(folder);
            } catch (...) {
                std::filesystem::copy_file(original, folder / Files[which],
                                           std::filesystem::copy_options::overwrite_existing);
                throw;
            }
            std::filesystem::copy_file(original, folder / Files[which],
                                       std::filesystem::copy_options::overwrite_existing);
        }
    } catch (const ContentError&) {
    }
    return 0;
}
