/*
 * Checks the save format layer by layer: the JSON text of the records, the limits on reading it
 * back, the encryption and the files on disk. A saved file holds the JSON text encrypted behind a
 * 16-byte IV, and reading one ends in Ok, Missing or Damaged. KnownRecord supplies the sample used
 * by both the text and the file tests, while ReadBytes and WriteBytes go around SaveSystem to
 * inspect or spoil raw bytes. The last test kills a child process during its writes to show that a
 * readable file remains.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/platform/AtomicFile.h"
#include "game/state/MissionData.h"
#include "game/state/SaveCipher.h"
#include "game/state/SaveSystem.h"
#include "game/state/UserData.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {
namespace fs = std::filesystem;
using Testing::TempDir;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector, not
// an error.
std::vector<unsigned char> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the folder first, so it also works before SaveSystem has written anything there.
// Truncating matters when a short sample replaces a longer file, whose tail would otherwise
// remain.
void WriteBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The values cover a name outside ASCII, a float with no exact binary form, a negative coordinate
// and flags of both kinds. PlayerRecordTextIsExact spells them out, so a change here must be made
// there as well.
UserData KnownRecord() {
    UserData r;
    r.NameUser = "小明";
    r.FirstTimeClickBuildingShop = false;
    r.FirstTimePlayGame = true;
    r.Gold = 300.0f;
    r.Gem = 0.1f;
    r.Level = 3;
    r.Exp = 42;
    r.ItemDatas = {{0, "Grass", 300}, {1, "Dirt", 0}};
    r.BuildingUnlocks = {{0, 1, 0, 1}};
    AutoBuildingSaving placed;
    placed.x = 10.0f;
    placed.y = 5.0f;
    placed.z = -20.0f;
    placed.Rotation = 90;
    placed.Id = 0;
    placed.HasActiveAutoBuilding = true;
    placed.BitIndexRemaining = {3, 4};
    placed.BitWaiting = {1};
    r.AutoBuildingSavings = {placed};
    return r;
}

TEST(SaveJson, PlayerRecordTextIsExact) {
    const std::string expected =
        R"({"NameUser":"小明","FirstTimeClickBuildingShop":false,"FirstTimePlayGame":true,"Gold":300.0,"Gem":0.1,)"
        R"("Level":3,"Exp":42,"AmountBlock":0,"HasRatingGame":false,"CurrentItemInToolBar":null,)"
        R"("ItemDatas":[{"Id":0,"Name":"Grass","Amount":300},{"Id":1,"Name":"Dirt","Amount":0}],)"
        R"("BuildingUnlocks":[{"Id":0,"AmountBuildingOwn":1,"AmountFreeRemaining":0,"AmountHadBuilding":1}],)"
        R"("AutoBuildingSavings":[{"x":10.0,"y":5.0,"z":-20.0,"IdModelDefinition":0,"Rotation":90,"Id":0,)"
        R"("HasCompleteAutoBuilding":false,"HasActiveAutoBuilding":true,"BitIndexRemaining":[3,4],"BitWaiting":[1]}]})";
    // The comparison fixes key order and number form. Floats keep a fraction part, as in 300.0,
    // while integers such as Rotation have none, and fields without a value are still written, as
    // 0 or null.
    EXPECT_EQ(Json(KnownRecord()).dump(), expected);
}

// Widening 0.1f to double and printing it would give 0.10000000149011612. FloatJson has to find
// the shortest text that still reads back to the same float.
TEST(SaveJson, SinglePrecisionValuesPrintShortest) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{300.0f, "300.0"}, {0.1f, "0.1"}, {0.0f, "0.0"}, {-2.5f, "-2.5"},
                 {1.0f / 3.0f, "0.33333334"}, {16777216.0f, "16777216.0"}, {123456.79f, "123456.79"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FloatJson(c.value).dump(), c.text) << c.value;
        // Exact equality is intended here: text that is too short by one digit would come back as
        // a neighbouring float.
        EXPECT_EQ(Json::parse(FloatJson(c.value).dump()).get<float>(), c.value);
    }
}

TEST(SaveJson, ReadingIgnoresUnknownKeysAndLeavesAbsentOnesAtTheirDefaults) {
    // No reserved keys (AmountBlock, CurrentItemInToolBar, IdModelDefinition), one unknown key.
    const auto j = Json::parse(R"({"NameUser":"A","Gold":12.5,"Extra":{"x":1},
        "AutoBuildingSavings":[{"x":1.0,"y":2.0,"z":3.0,"Rotation":180,"Id":2}]})");
    const UserData r = j.get<UserData>();
    EXPECT_EQ(r.NameUser, "A");
    EXPECT_EQ(r.Gold, 12.5f);
    // An absent Level reads as 0, not as the 1 a new player starts with.
    EXPECT_EQ(r.Level, 0);
    EXPECT_FALSE(r.FirstTimePlayGame);
    // Absent and null are the same for this field: the optional stays empty, and an empty one is
    // written as null.
    EXPECT_FALSE(r.CurrentItemInToolBar.has_value());
    EXPECT_TRUE(r.ItemDatas.empty());
    ASSERT_EQ(r.AutoBuildingSavings.size(), 1u);
    EXPECT_EQ(r.AutoBuildingSavings[0].Rotation, 180);
    EXPECT_EQ(r.AutoBuildingSavings[0].IdModelDefinition, 0);
    EXPECT_TRUE(r.AutoBuildingSavings[0].BitWaiting.empty());
}

TEST(SaveJson, MissionRecordKeepsItsKeyOrderAndDate) {
    MissionData m;
    // The date has seven fraction digits and an offset, and the equality check after reading back
    // needs the exact instant to survive.
    m.PreviousDate = *ParseDateTime("2026-12-22T17:30:05.1234567+01:00");
    m.MissionMainHasDone = true;
    m.CurrentDailyMissionTwo = 4;
    const Json j = m;
    std::vector<std::string> keys;
    // Collects the keys in the order the object holds them. A JSON type that sorts its keys would
    // put CurrentDailyMissionOne first.
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"PreviousDate", "MissionDailyOneHasDone", "MissionDailyTwoHasDone",
                                              "MissionMainHasDone", "CurrentDailyMissionOne", "CurrentDailyMissionTwo",
                                              "CurrentMainMission"}));
    const MissionData back = j.get<MissionData>();
    EXPECT_EQ(back.PreviousDate, m.PreviousDate);
    EXPECT_TRUE(back.MissionMainHasDone);
    EXPECT_EQ(back.CurrentDailyMissionTwo, 4);
}

TEST(SaveJson, DateTimesReadInEveryOffsetForm) {
    const auto utc = ParseDateTime("2026-12-22T16:30:05Z");
    ASSERT_TRUE(utc);
    // Offsets are taken off to reach UTC: 17:30:05+01:00 loses an hour and 11:00:05-05:30 gains
    // five and a half, and both become 16:30:05. The last case is one second later and must
    // differ.
    const struct {
        const char* text;
        bool sameAsUtc;
    } cases[] = {{"2026-12-22T17:30:05+01:00", true},
                 {"2026-12-22T11:00:05-05:30", true},
                 {"2026-12-22T16:30:05.0000000+00:00", true},
                 {"2026-12-22T16:30:06+00:00", false}};
    for (const auto& c : cases) {
        const auto parsed = ParseDateTime(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed == *utc, c.sameAsUtc) << c.text;
    }
    // These fail for an empty text, a month 13, a space in place of the T, an offset of one digit
    // and a plain word.
    for (const char* bad : {"", "2026-13-01T00:00:00Z", "2026-12-22 16:30:05Z", "2026-12-22T16:30:05+1", "yesterday"}) {
        EXPECT_FALSE(ParseDateTime(bad)) << bad;
    }
    // What we write reads back to the same instant.
    const auto now = std::chrono::system_clock::now();
    const auto written = FormatLocalDateTime(now);
    const auto back = ParseDateTime(written);
    ASSERT_TRUE(back) << written;
    // The text may carry fewer fraction digits than the clock, so a difference below one
    // microsecond is allowed.
    EXPECT_LT(std::chrono::abs(*back - now), std::chrono::microseconds(1));
}

TEST(SaveJson, EveryNumberMustFitItsFieldOrTheRecordIsDamaged) {
    struct Case {
        const char* Json;
        const char* Error;  // empty: reads
    };
    // The numbers are chosen at the limits. 18446744073709551615 is the largest unsigned 64-bit
    // value and would turn into -1 if it were cast to a signed type before the range check. 3.0 is
    // accepted as a whole number, while 2.5 is not.
    const Case player[] = {
        {R"({"Level":1e35})", R"(field "Level" is out of range for a whole number (1e+35; -2147483648 to 2147483647))"},
        {R"({"Level":3000000000})", R"(field "Level" is out of range for a whole number (3000000000;)"},
        {R"({"Exp":-2147483649})", R"(field "Exp" is out of range)"},
        {R"({"Level":18446744073709551615})", R"(field "Level" is out of range)"},
        {R"({"Level":2.5})", R"(field "Level" is not a whole number (2.5))"},
        {R"({"Level":"3"})", R"(field "Level" is not a number)"},
        {R"({"Gold":1e39})", R"(field "Gold" is out of range for a single-precision number)"},
        {R"({"Gem":-3.5e38})", R"(field "Gem" is out of range)"},
        {R"({"HasRatingGame":1})", R"(field "HasRatingGame" is not true or false)"},
        {R"({"ItemDatas":[{"Id":0,"Amount":5},{"Id":1,"Amount":3e9}]})", R"(field "ItemDatas[1].Amount" is out of range)"},
        {R"({"AutoBuildingSavings":[{"x":1e300}]})", R"(field "AutoBuildingSavings[0].x" is out of range)"},
        {R"({"AutoBuildingSavings":[{"BitWaiting":[1,2,5000000000]}]})",
         R"(field "AutoBuildingSavings[0].BitWaiting[2]" is out of range)"},
        {R"({"CurrentItemInToolBar":{"IdTwo":1e10}})", R"(field "CurrentItemInToolBar.IdTwo" is out of range)"},
        {R"({"BuildingUnlocks":[7]})", R"(field "BuildingUnlocks[0]" is not a JSON object)"},
        {R"([1])", "the record is not a JSON object"},
        // The edges themselves, and whole numbers written with a fraction part.
        {R"({"Level":2147483647,"Exp":-2147483648,"Gold":3.4028234e38})", ""},
        {R"({"Level":3.0})", ""},
    };
    for (const Case& c : player) {
        SCOPED_TRACE(c.Json);
        try {
            (void)Json::parse(c.Json).get<UserData>();
            // Reached only when reading did not throw, which is right only for cases with an empty
            // Error.
            EXPECT_STREQ(c.Error, "") << "read";
        } catch (const std::invalid_argument& e) {
            // An empty text is found in every message, so without this line an unexpected
            // exception would pass the search below.
            EXPECT_NE(std::string(c.Error), "");
            EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
        }
    }
    // The loop shows only that 3.0 is accepted. This checks the value it is stored as.
    EXPECT_EQ(Json::parse(R"({"Level":3.0})").get<UserData>().Level, 3);

    // The same limits apply to the mission record. A date outside the clock's range is reported
    // like a malformed one.
    const Case mission[] = {
        {R"({"CurrentMainMission":1e10})", R"(field "CurrentMainMission" is out of range)"},
        {R"({"PreviousDate":"4002-01-01T00:00:00.0000000+01:00"})", R"(field "PreviousDate" is not an ISO 8601 date-time)"},
        {R"({"PreviousDate":"1500-01-01T00:00:00Z"})", R"(field "PreviousDate" is not an ISO 8601 date-time)"},
        {R"({"PreviousDate":"2261-12-31T00:00:00Z","CurrentMainMission":2147483647})", ""},
    };
    for (const Case& c : mission) {
        SCOPED_TRACE(c.Json);
        try {
            (void)Json::parse(c.Json).get<MissionData>();
            EXPECT_STREQ(c.Error, "") << "read";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
        }
    }
}

TEST(SaveJson, DatesTheClockCannotHoldAreRefused) {
    // A clock that counts nanoseconds in 64 bits reaches about 292 years either side of 1970.
    // Beyond that the count overflows and could wrap to a believable but wrong date, so such years
    // must be refused.
    for (const char* text : {"4002-01-01T00:00:00+01:00", "9999-12-31T23:59:59Z", "4002-06-01T12:00:00", "1677-01-01T00:00:00Z"}) {
        EXPECT_FALSE(ParseDateTime(text)) << text;
    }
    // The first two lie just inside that range, so the limit must not be drawn too tightly.
    for (const char* text : {"2261-12-30T00:00:00Z", "1678-01-02T00:00:00Z", "2026-12-22T16:30:05Z"}) {
        EXPECT_TRUE(ParseDateTime(text)) << text;
    }
}

// Record and key are the same for both files, so a difference between them comes from the IV.
// Reusing one would make equal saves look equal on disk.
TEST(SaveFile, TwoWritesUseFreshIvsAndDecryptToTheSameJson) {
    TempDir dir;
    const auto first = dir.Path() / "first.dat";
    const auto second = dir.Path() / "second.dat";
    const Json record = KnownRecord();
    ASSERT_TRUE(SaveSystem::WriteFile(first, record, BuiltInSaveKey()));
    ASSERT_TRUE(SaveSystem::WriteFile(second, record, BuiltInSaveKey()));
    const auto a = ReadBytes(first);
    const auto b = ReadBytes(second);
    // The smallest possible file is 32 bytes: 16 for the IV and one cipher block of 16.
    ASSERT_GE(a.size(), 32u);
    EXPECT_EQ((a.size() - 16) % 16, 0u);
    EXPECT_NE(std::vector<unsigned char>(a.begin(), a.begin() + 16), std::vector<unsigned char>(b.begin(), b.begin() + 16));
    EXPECT_NE(a, b);
    const auto plainA = DecryptSave(a, BuiltInSaveKey());
    const auto plainB = DecryptSave(b, BuiltInSaveKey());
    ASSERT_TRUE(plainA.Ok && plainB.Ok);
    // The decrypted text must equal the JSON exactly, with no padding left at its end.
    EXPECT_EQ(plainA.Plaintext, record.dump());
    EXPECT_EQ(plainA.Plaintext, plainB.Plaintext);
}

TEST(SaveFile, ReadsWhatItWroteAndTellsMissingFromDamaged) {
    TempDir dir;
    const auto file = SaveSystem::FileIn(dir.Path(), "SaveData");
    EXPECT_EQ(file, dir.Path() / "SavesData" / "SaveData.dat");
    // Nothing has been written yet. Missing is kept apart from Damaged because a damaged save is
    // set aside and reported to the player, while a missing one just means a new game.
    EXPECT_EQ(SaveSystem::ReadFile(file, BuiltInSaveKey()).Status, SaveSystem::ReadStatus::Missing);

    ASSERT_TRUE(SaveSystem::WriteFile(file, KnownRecord(), BuiltInSaveKey()));
    const auto read = SaveSystem::ReadFile(file, BuiltInSaveKey());
    ASSERT_EQ(read.Status, SaveSystem::ReadStatus::Ok);
    EXPECT_EQ(read.Json.get<UserData>().NameUser, "小明");

    SaveKey otherKey = BuiltInSaveKey();
    // Changes one byte of the key and leaves the file intact. The status is still Damaged, and
    // only the error text points to the key.
    otherKey[0] ^= 0x5A;
    const auto wrongKey = SaveSystem::ReadFile(file, otherKey);
    EXPECT_EQ(wrongKey.Status, SaveSystem::ReadStatus::Damaged);
    EXPECT_NE(wrongKey.Error.find("wrong key"), std::string::npos) << wrongKey.Error;

    // The samples are cut from a real save and fail at different points: no bytes, an IV with no
    // data behind it, and a length that is not whole blocks. The 48 bytes of the last one have a
    // valid length, so they must be refused after decryption.
    const auto bytes = ReadBytes(file);
    const struct {
        const char* name;
        std::vector<unsigned char> content;
    } damaged[] = {{"empty", {}},
                   {"only an IV", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 16)},
                   {"cut mid-block", std::vector<unsigned char>(bytes.begin(), bytes.end() - 5)},
                   {"plain JSON", std::vector<unsigned char>(48, '{')}};
    for (const auto& d : damaged) {
        WriteBytes(file, d.content);
        const auto result = SaveSystem::ReadFile(file, BuiltInSaveKey());
        EXPECT_EQ(result.Status, SaveSystem::ReadStatus::Damaged) << d.name;
        EXPECT_FALSE(result.Error.empty()) << d.name;
    }
}

TEST(SaveFile, TheJsonNullReadsAsNoRecord) {
    TempDir dir;
    const auto file = dir.Path() / "SavesData" / "SaveData.dat";
    // Encrypts the bare text directly, since a record written the usual way is an object.
    WriteBytes(file, EncryptSave("null", BuiltInSaveKey()));
    const auto read = SaveSystem::ReadFile(file, BuiltInSaveKey());
    ASSERT_EQ(read.Status, SaveSystem::ReadStatus::Ok);
    // Ok means only that the file could be decrypted and parsed. A caller has to test for null
    // before it converts the JSON to a record.
    EXPECT_TRUE(read.Json.is_null());
}

TEST(SaveFile, KeySettingNeedsThirtyTwoHexDigits) {
    EXPECT_EQ(ParseSaveKey("427269636b76616c652d536176652d4b"), BuiltInSaveKey());
    // 32 digits make the 16 bytes of the key, and capital letters are accepted as well.
    EXPECT_TRUE(ParseSaveKey("00112233445566778899AABBCCDDEEFF"));
    // These are empty, too short, of the right length but with a g in it, and two digits too long.
    for (const char* bad : {"", "0011", "00112233445566778899aabbccddeefg", "00112233445566778899aabbccddeeff00"}) {
        EXPECT_FALSE(ParseSaveKey(bad)) << bad;
    }
}

// A write killed at any moment leaves the old file or the new one, whole.
TEST(SaveFile, WriteKilledPartWayLeavesAReadableFile) {
    TempDir dir;
    const auto file = dir.Path() / "SavesData" / "SaveData.dat";
    UserData big = KnownRecord();
    // The size makes one write last long enough to be interrupted. It also marks the file: 250002
    // stock entries here against 2 in the small record.
    for (int i = 0; i < 250000; ++i) big.ItemDatas.push_back({i, "Block" + std::to_string(i), i});
    // Encrypted once here, so the child spends its time writing the file.
    const auto bigFile = EncryptSave(Json(big).dump(), BuiltInSaveKey());
    // An old file must be in place first, otherwise an early kill would leave nothing to read.
    ASSERT_TRUE(SaveSystem::WriteFile(file, KnownRecord(), BuiltInSaveKey()));

    int killedMidWrite = 0;
    for (int round = 0; round < 8; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child loops until it is killed, so it never returns into the test or runs the
            // parent's remaining code.
            for (;;) Engine::WriteFileAtomically(file, bigFile);
        }
        // The wait grows from 3000 microseconds in the first round to 20500 in the eighth, so the
        // kills land at different points of a write.
        usleep(static_cast<useconds_t>(3000 + round * 2500));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so nothing changes the folder while it is being
        // inspected.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // A temporary file left behind shows the kill came in the middle of a write.
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) {
                ++killedMidWrite;
                // Removed so that the next round does not count the same leftover again.
                fs::remove(entry.path());
            }
        }
        const auto read = SaveSystem::ReadFile(file, BuiltInSaveKey());
        ASSERT_EQ(read.Status, SaveSystem::ReadStatus::Ok) << "round " << round << ": " << read.Error;
        const auto record = read.Json.get<UserData>();
        // The count tells which file survived. Anything other than the old or the new size would
        // mean a mixture of the two.
        EXPECT_TRUE(record.ItemDatas.size() == 2 || record.ItemDatas.size() == big.ItemDatas.size());
    }
    // At least one kill must have hit a write in progress, or the rounds above would have proved
    // nothing.
    EXPECT_GT(killedMidWrite, 0);
}

}  // namespace
}  // namespace Brickvale
