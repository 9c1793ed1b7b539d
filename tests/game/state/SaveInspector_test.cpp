#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/state/SaveInspector.h"
#include "game/state/SaveSystem.h"
#include "game/state/UserData.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {

TEST(SaveInspector, ShowsAndChecksAGoodFileAndExplainsABadOne) {
    Testing::TempDir dir;
    const auto file = dir.Path() / "SaveData.dat";
    UserData record;
    record.NameUser = "Tester";
    record.Level = 7;
    record.ItemDatas = {{0, "Grass", 3}};
    ASSERT_TRUE(SaveSystem::WriteFile(file, record, BuiltInSaveKey()));

    std::ostringstream out, err;
    EXPECT_EQ(ShowSave(file, BuiltInSaveKey(), true, out, err), 0);
    EXPECT_EQ(out.str(), Json(record).dump() + "\n");
    out.str("");
    EXPECT_EQ(CheckSave(file, BuiltInSaveKey(), out, err), 0);
    EXPECT_NE(out.str().find("player record \"Tester\", level 7, 1 stock entries"), std::string::npos) << out.str();
    EXPECT_TRUE(err.str().empty());

    SaveKey wrong = BuiltInSaveKey();
    wrong[15] ^= 1;
    const struct {
        const char* what;
        std::function<void()> prepare;
        SaveKey key;
        std::string mentions;
    } bad[] = {{"wrong key", [] {}, wrong, "wrong key"},
               {"cut short", [&] { std::filesystem::resize_file(file, 40); }, BuiltInSaveKey(), "cut short"},
               {"missing", [&] { std::filesystem::remove(file); }, BuiltInSaveKey(), "no such file"}};
    for (const auto& c : bad) {
        c.prepare();
        std::ostringstream o, e;
        EXPECT_EQ(CheckSave(file, c.key, o, e), 1) << c.what;
        EXPECT_NE(e.str().find(c.mentions), std::string::npos) << c.what << ": " << e.str();
        EXPECT_TRUE(o.str().empty());
    }
}

}  // namespace
}  // namespace Brickvale
