/*
 * Runs the save inspector's write, show and check functions on files in a temporary folder, with
 * string streams for input, output and errors. A return of 0 means success, and a refusal returns
 * 1 with its reason in the error stream. SaveSystem reads or writes the same files on the side,
 * which shows that inspector and game agree on the format.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/state/SaveInspector.h"
#include "game/state/SaveSystem.h"
#include "game/state/UserData.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {

TEST(SaveInspector, WritesARecordThatReadsBackAndRefusesWhatIsNone) {
    Testing::TempDir dir;
    const auto file = dir.Path() / "SavesData" / "SaveData.dat";
    std::istringstream record(R"({"NameUser": "Soak", "Level": 4, "ItemDatas": [{"Id": 0, "Name": "", "Amount": 9}]})");
    std::ostringstream err;
    ASSERT_EQ(WriteSave(file, BuiltInSaveKey(), record, err), 0) << err.str();
    const auto read = SaveSystem::ReadFile(file, BuiltInSaveKey());
    ASSERT_EQ(read.Status, SaveSystem::ReadStatus::Ok);
    const auto player = read.Json.get<UserData>();
    EXPECT_EQ(player.NameUser, "Soak");
    EXPECT_EQ(player.Level, 4);

    // The inputs fail at three stages: text that does not parse, JSON not recognised as either
    // record, and a player record with a field of the wrong type. Gold alone does not mark a
    // player record.
    const struct {
        const char* input;
        std::string mentions;
    } refused[] = {{"not json", "not JSON"},
                   {R"({"Gold": 5})", "neither a player record nor a mission record"},
                   {R"({"NameUser": "x", "Level": "high"})", "does not fit"}};
    for (const auto& c : refused) {
        std::istringstream in(c.input);
        std::ostringstream why;
        EXPECT_EQ(WriteSave(file, BuiltInSaveKey(), in, why), 1) << c.input;
        EXPECT_NE(why.str().find(c.mentions), std::string::npos) << why.str();
        // The earlier record must survive each refusal, so input has to be checked before the file
        // is touched.
        EXPECT_EQ(SaveSystem::ReadFile(file, BuiltInSaveKey()).Json.get<UserData>().NameUser, "Soak") << "left as it was";
    }
}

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
    // Empties the buffer so the next search sees only CheckSave's output. err is not cleared, so
    // the check on it covers both calls.
    out.str("");
    EXPECT_EQ(CheckSave(file, BuiltInSaveKey(), out, err), 0);
    EXPECT_NE(out.str().find("player record \"Tester\", level 7, 1 stock entries"), std::string::npos) << out.str();
    EXPECT_TRUE(err.str().empty());

    SaveKey wrong = BuiltInSaveKey();
    // One flipped bit in the last byte is enough to make a different key.
    wrong[15] ^= 1;
    const struct {
        const char* what;
        std::function<void()> prepare;
        SaveKey key;
        std::string mentions;
    } bad[] = {{"wrong key", [] {}, wrong, "wrong key"},
               {"cut short", [&] { std::filesystem::resize_file(file, 40); }, BuiltInSaveKey(), "cut short"},
               {"missing", [&] { std::filesystem::remove(file); }, BuiltInSaveKey(), "no such file"}};
    // The cases run in order on one file. The wrong key needs it whole, then it is cut to 40
    // bytes, which leaves 24 after the IV and so no whole number of blocks, and finally it is
    // removed.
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
