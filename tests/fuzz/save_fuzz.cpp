// The save reader: decryption of the raw file, the JSON inside it, the player
// and mission records, their repair against the catalogues, and the
// inspector's check. A record the game repaired and would write back must
// read again.
#include <cstdlib>
#include <sstream>

#include "game/state/BuildingFactory.h"
#include "game/state/ItemFactory.h"
#include "game/state/MissionData.h"
#include "game/state/RecordFields.h"
#include "game/state/RecordRepair.h"
#include "game/state/SaveCipher.h"
#include "game/state/SaveInspector.h"
#include "game/state/SaveSystem.h"
#include "game/state/UserData.h"
#include "tests/fuzz/FuzzInput.h"

namespace {
using namespace Brickvale;

struct Catalogues {
    ItemFactory Items = ItemFactory::Load(FuzzInput::ContentFolder() / "catalogues" / "items.json");
    BuildingFactory Buildings = BuildingFactory::Load(FuzzInput::ContentFolder() / "catalogues" / "buildings.json");
};

const Catalogues& GameCatalogues() {
    static const Catalogues catalogues;
    return catalogues;
}

template <typename Record>
void MustReadBack(const Record& record) {
    try {
        (void)Json(record).template get<Record>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a record the game would write does not read back: %s\n", e.what());
        std::abort();
    }
}

void ReadRecord(const Json& json) {
    if (!json.is_object()) return;
    if (json.contains("NameUser")) {
        UserData record;
        try {
            record = json.get<UserData>();
        } catch (const RecordFieldError&) {
            return;
        }
        RepairAgainstCatalogues(record, GameCatalogues().Items, GameCatalogues().Buildings);
        SnapshotLists(record);
        MustReadBack(record);
    } else {
        MissionData record;
        try {
            record = json.get<MissionData>();
        } catch (const RecordFieldError&) {
            return;
        }
        MustReadBack(record);
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzInput::Quiet();
    (void)GameCatalogues();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SaveKey key = BuiltInSaveKey();
    // Mode 0 is the file as it lies on disk; otherwise the bytes are the
    // plaintext, encrypted first so the JSON and records are reached.
    const auto [mode, rest] = FuzzInput::Choose(data, size, 2);
    std::filesystem::path file;
    if (mode == 0) {
        file = FuzzInput::WriteFile("SavesData/SaveData.dat", rest);
    } else {
        const auto bytes = EncryptSave(rest, key);
        file = FuzzInput::WriteFile("SavesData/SaveData.dat",
                                    {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }
    const auto read = SaveSystem::ReadFile(file, key);
    if (read.Status == SaveSystem::ReadStatus::Ok) ReadRecord(read.Json);
    std::ostringstream out, err;
    (void)CheckSave(file, key, out, err);
    return 0;
}
