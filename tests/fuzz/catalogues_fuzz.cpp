// The shop's catalogues: items, buildings (with their models beside them),
// levels, online gifts and missions. A bad file is a CatalogueError naming
// file, entry and field; nothing else may escape.
#include "game/mission/MissionFactory.h"
#include "game/state/BuildingFactory.h"
#include "game/state/CatalogueFile.h"
#include "game/state/ItemFactory.h"
#include "game/state/LevelData.h"
#include "game/state/OnlineGiftData.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzInput::Quiet();
    // BuildingFactory reads the models from ../buildings beside the catalogue folder.
    std::error_code ec;
    std::filesystem::create_directory_symlink(FuzzInput::ContentFolder() / "buildings",
                                              FuzzInput::Scratch() / "buildings", ec);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Brickvale;
    const auto [which, text] = FuzzInput::Choose(data, size, 5);
    static const char* const names[] = {"items.json", "buildings.json", "levels.json", "gifts.json", "missions.json"};
    const auto file = FuzzInput::WriteFile(std::filesystem::path("catalogues") / names[which], text);
    try {
        switch (which) {
            case 0: (void)ItemFactory::Load(file); break;
            case 1: (void)BuildingFactory::Load(file); break;
            case 2: (void)LevelData::Load(file); break;
            case 3: (void)OnlineGiftData::Load(file); break;
            default: (void)Mission::MissionFactory::Load(file); break;
        }
    } catch (const CatalogueError&) {
    }
    return 0;
}
