// Bad command lines, scripts, save files and data files: each one gets a clear
// message, and nothing the player had is lost.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/src/RunGame.h"
#include "engine/platform/DataFolder.h"
#include "game/state/DataManager.h"
#include "game/state/SaveCipher.h"
#include "game/state/SaveInspector.h"
#include "game/state/SaveSystem.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {
namespace fs = std::filesystem;
using Testing::TempDir;

// What RunGame wrote to standard error, and its exit code.
struct RunResult {
    int Code = 0;
    std::string Err;
};

// Runs the whole game in this process. The argv pointers refer into the strings of args, so args
// must not change once the loop has filled argv.
RunResult RunBrickvale(std::vector<std::string> args) {
    args.insert(args.begin(), "brickvale");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream err;
    // rdbuf returns the buffer it replaces. That buffer must be put back before err goes out of
    // scope, or std::cerr would be left writing to a destroyed one.
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    const int code = App::RunGame(static_cast<int>(argv.size()), argv.data());
    std::cerr.rdbuf(old);
    return {code, err.str()};
}

// Binary mode keeps the bytes exactly as stored, which the before and after comparisons depend on.
// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Missing parent folders are created and an existing file is overwritten. The stream is a
// temporary, so it is flushed and closed before the function returns.
void WriteAll(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// An encrypted save holding exactly this text.
void WriteSaveText(const fs::path& file, const std::string& json) {
    // The text is encrypted as given, without passing through a UserData, so it can be something
    // no record would produce, such as NaN or endless brackets. Using the game's own key means the
    // reader gets past decryption and fails on the content.
    const auto bytes = EncryptSave(json, SaveSystem::Key());
    WriteAll(file, std::string(bytes.begin(), bytes.end()));
}

TEST(HostileInputs, BadCommandLineValuesAreRefusedByName) {
    TempDir dir;
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    };
    // The numbers sit at or beyond type limits: 4294967296 is 2^32, one more than the largest
    // seed, and twenty nines exceed the signed 64-bit maximum of 9223372036854775807. 1e400 and
    // nan are refused earlier, as not being whole numbers at all. The last two cases separate a
    // script path that does not exist from one that is a folder.
    const std::vector<Case> cases = {
        {{"--frames", "0"}, "--frames: Value 0 is out of range (1 to 9223372036854775807)"},
        {{"--frames", "99999999999999999999"}, "--frames: Value 99999999999999999999 is out of range"},
        {{"--frames", "1e400"}, "--frames: Value 1e400 is not a whole number"},
        {{"--frames", "nan"}, "--frames: Value nan is not a whole number"},
        {{"--seed", "4294967296"}, "--seed: Value 4294967296 is out of range (0 to 4294967295)"},
        {{"--seed", "-1"}, "--seed: Value -1 is out of range"},
        {{"--size", "0x720"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "inf"}, "--size: expected WIDTHxHEIGHT"},
        {{"--screenshot", "x.png", "--frame", "-2"}, "--frame: Value -2 is out of range"},
        {{"--scene", "Nowhere"}, "unknown scene 'Nowhere'"},
        {{"--script", (dir.Path() / "missing.json").string()}, "File does not exist"},
        {{"--script", dir.Path().string()}, "is actually a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        std::vector<std::string> args = {"--headless", "--data-dir", (dir.Path() / "data").string()};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const RunResult run = RunBrickvale(args);
        EXPECT_EQ(run.Code, 2);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // The cases all share this data folder, so one check after the loop covers every refused
    // start.
    EXPECT_FALSE(fs::exists(dir.Path() / "data" / "SavesData")) << "a refused start touches no save";
}

TEST(HostileInputs, BadScriptsNameTheEventAndField) {
    TempDir dir;
    struct Case {
        std::string Script;
        const char* Message;
    };
    // Events are counted from 0, so the fault in the second event is reported as event 1 although
    // its frame is 2. 1e400 does not fit a double and fails while the JSON is read, hence the path
    // '[0].x'; 1e300 and -1e39 do fit and are refused later, with the event's number. The finger
    // -4294967295 would become 1 if it were cut to 32 bits, so it shows that the range is checked
    // before narrowing.
    const std::vector<Case> cases = {
        {"", "brickvale: script: not valid JSON"},
        {R"([{"frame": 1, "type": "mouse_move", "dx": 3}, {"frame": 2, "type": "mouse_move", "dx": 1e300}])",
         "brickvale: script event 1: field 'dx' is out of range (1e+300)"},
        {R"([{"frame": 1, "type": "mouse_move", "x": 1e400, "y": 3}])",
         "brickvale: script: field '[0].x': the number is out of range"},
        {R"([{"frame": 1, "type": "touch_down", "finger": 1, "x": 5, "y": -1e39}])",
         "brickvale: script event 0: field 'y' is out of range"},
        {R"([{"frame": 18446744073709551615, "type": "key_down", "key": "W"}])",
         "brickvale: script event 0: field 'frame' is out of range"},
        {R"([{"frame": 1, "type": "touch_down", "finger": -4294967295, "x": 5, "y": 1}])",
         "brickvale: script event 0: field 'finger' is out of range"},
        {std::string(100000, '[') + std::string(100000, ']'), "brickvale: script: field '[0][0]': nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        const fs::path script = dir.Path() / "script.json";
        WriteAll(script, c.Script);
        // The script must be refused before play begins; two frames keep the run short if one is
        // wrongly accepted.
        const RunResult run = RunBrickvale({"--headless", "--frames", "2", "--data-dir", (dir.Path() / "data").string(),
                                      "--script", script.string()});
        EXPECT_EQ(run.Code, 2);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
}

// The save inspector's answer for one odd file: it says why, prints nothing
// on standard output and leaves the file as it was.
TEST(HostileInputs, OddSaveFilesAreExplainedAndLeftAsTheyAre) {
    TempDir dir;
    struct Case {
        const char* What;
        std::function<void(const fs::path&)> Make;
        const char* Message;
    };
    // The cases go deeper step by step: first what cannot be read as a save file, then text that
    // fails as JSON, then sound JSON whose values do not fit the record. Their messages differ in
    // quoting: the JSON reader writes field 'Gold', the record check writes field "Gold".
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "it is a folder, not a file"},
        {"an empty file", [](const fs::path& f) { WriteAll(f, ""); }, "cannot be read"},
        {"a huge file",
         [](const fs::path& f) {
             // resize_file needs an existing file, so one byte is written first. The new size is
             // one byte over the limit, the smallest that must be refused.
             WriteAll(f, "x");
             fs::resize_file(f, SaveSystem::MaxFileBytes + 1);  // sparse: no disk used
         },
         "more than a save can be"},
        {"deep nesting",
         [](const fs::path& f) { WriteSaveText(f, std::string(100000, '[') + std::string(100000, ']')); },
         "nested deeper than 64 levels"},
        {"a number beyond a double", [](const fs::path& f) { WriteSaveText(f, R"({"NameUser":"A","Gold":1e400})"); },
         "field 'Gold': the number is out of range"},
        {"not a number", [](const fs::path& f) { WriteSaveText(f, R"({"NameUser":"A","Gold":NaN})"); },
         "not valid JSON"},
        {"a level beyond an int", [](const fs::path& f) { WriteSaveText(f, R"({"NameUser":"A","Level":1e35})"); },
         "field \"Level\" is out of range for a whole number"},
        {"stock beyond an int",
         [](const fs::path& f) {
             // The first item is valid and the second exceeds the int maximum of 2147483647, so
             // the index in the expected message, ItemDatas[1], proves that the faulty entry is
             // the one named.
             WriteSaveText(f, R"({"NameUser":"A","ItemDatas":[{"Id":0,"Amount":5},{"Id":1,"Amount":3000000000}]})");
         },
         "field \"ItemDatas[1].Amount\" is out of range"},
        {"gold beyond a float", [](const fs::path& f) { WriteSaveText(f, R"({"NameUser":"A","Gold":1e39})"); },
         "field \"Gold\" is out of range for a single-precision number"},
        {"a mission date in the year 4002",
         [](const fs::path& f) { WriteSaveText(f, R"({"PreviousDate":"4002-01-01T00:00:00.0000000+01:00"})"); },
         "field \"PreviousDate\" is not an ISO 8601 date-time between the years 1678 and 2261"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const fs::path file = dir.Path() / "SavesData" / "SaveData.dat";
        // The previous case may have left a folder with something in it, which a plain remove
        // would refuse to delete. On the first pass there is nothing to remove, and that is no
        // error.
        fs::remove_all(file);
        c.Make(file);
        const bool folder = fs::is_directory(file);
        // file_size is an error on a folder, so a folder counts as 0 here. Files above 1 MiB (1u
        // << 20 bytes) are not read into memory; for them the size alone is compared afterwards.
        const auto size = folder ? 0 : fs::file_size(file);
        const std::string before = folder || size > (1u << 20) ? "" : ReadAll(file);
        // show prints any JSON it can decrypt; check also judges the record in it.
        const bool fieldFault = std::string(c.Message).find("field \"") != std::string::npos;
        // The double quote in the search text above picks out the record faults. For those, show
        // must succeed and print the JSON while check must fail; for the other cases both must
        // fail.
        for (const bool show : {false, true}) {
            std::ostringstream out, err;
            const int code = show ? ShowSave(file, SaveSystem::Key(), false, out, err)
                                  : CheckSave(file, SaveSystem::Key(), out, err);
            if (show && fieldFault) {
                EXPECT_EQ(code, 0);
                EXPECT_NE(out.str().find('{'), std::string::npos);
                continue;
            }
            EXPECT_EQ(code, 1);
            EXPECT_NE(err.str().find(c.Message), std::string::npos) << err.str();
            EXPECT_NE(err.str().find(file.string()), std::string::npos) << "names the file";
            // Standard output stays empty on failure, so output sent on to another program never
            // contains half a save or an error text.
            EXPECT_EQ(out.str(), "");
        }
        // Compared after both commands have run, so a change made by either one is noticed.
        EXPECT_EQ(fs::is_directory(file), folder);
        if (!folder) {
            EXPECT_EQ(fs::file_size(file), size);
            if (size <= (1u << 20)) {
                EXPECT_EQ(ReadAll(file), before) << "nothing lost";
            }
        }
    }
}

// The game itself meets odd saves at start: it sets them aside whole, names
// what is wrong and starts a new player.
TEST(HostileInputs, TheGameSetsOddSavesAsideAndStarts) {
    struct Case {
        const char* What;
        std::function<void(const fs::path&)> Make;
        const char* Problem;
    };
    // One case fails at the file itself, one at a record field (3000000000 is more than an int
    // holds) and one while the JSON is read, so setting aside is tried at three stages of loading.
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "it is a folder, not a file"},
        {"a level beyond an int", [](const fs::path& f) { WriteSaveText(f, R"({"NameUser":"A","Level":3000000000})"); },
         "field \"Level\" is out of range"},
        {"deep nesting",
         [](const fs::path& f) { WriteSaveText(f, std::string(100000, '[') + std::string(100000, ']')); },
         "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh folder for each case, because the count of set-aside files below must be exactly
        // one.
        TempDir dir;
        const fs::path file = SaveSystem::FileIn(dir.Path(), "SaveData");
        c.Make(file);
        const bool folder = fs::is_directory(file);
        const std::string before = folder ? "" : ReadAll(file);
        Testing::HarnessOptions options;
        options.DataDir = dir.Path();
        // The odd save has to be in place before this line: the harness starts the game, and the
        // load result is examined straight afterwards without running a frame.
        Testing::Harness game("World", options);
        DataManager* data = DataManager::Instance();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->IsNewPlayer());
        EXPECT_NE(data->LoadProblem().find("SaveData.dat"), std::string::npos) << data->LoadProblem();
        EXPECT_NE(data->LoadProblem().find(c.Problem), std::string::npos) << data->LoadProblem();
        std::vector<fs::path> aside;
        // rfind with position 0 tests for a prefix. What follows "damaged-" in the name is left
        // open, so the test does not depend on how it is chosen.
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().rfind("SaveData.dat.damaged-", 0) == 0) aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        if (folder) {
            // A folder has no bytes to compare, so the entry made inside it shows that it was
            // moved with its contents.
            EXPECT_TRUE(fs::exists(aside[0] / "inside"));
        } else {
            EXPECT_EQ(ReadAll(aside[0]), before) << "kept whole";
        }
        EXPECT_TRUE(fs::is_regular_file(file)) << "the new player's record";
        // Reading the record back with the game's key shows that the new file is a usable save and
        // not merely present.
        EXPECT_EQ(SaveSystem::ReadFile(file, SaveSystem::Key()).Status, SaveSystem::ReadStatus::Ok);
    }
}

// A copy of the game's content with one file replaced.
class ContentCopy {
public:
    // The copy is made before the engine is pointed at it, since ContentFolder() is also the
    // source. The replacement text overwrites the copied file, so the real content is never
    // changed.
    ContentCopy(const char* relative, const std::string& text) {
        fs::copy(Engine::ContentFolder(), _dir.Path() / "content", fs::copy_options::recursive);
        WriteAll(_dir.Path() / "content" / relative, text);
        Engine::SetContentFolder(_dir.Path() / "content");
    }
    // The destructor body runs before _dir is destroyed, so the engine's content folder is changed
    // while the copy still exists.
    ~ContentCopy() { Engine::SetContentFolder({}); }
    const fs::path& Path() const { return _dir.Path(); }

private:
    TempDir _dir;
};

// Replaces the first match only and returns the text without writing it. If the content no longer
// contains the searched text, the test fails here by name instead of going on to a puzzling
// result. EXPECT is used because ASSERT cannot stand in a function that returns a value.
std::string WithReplaced(const char* relative, const std::string& from, const std::string& to) {
    std::string text = ReadAll(Engine::ContentFolder() / relative);
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(HostileInputs, ANumberBeyondRangeInAContentFileNamesFileAndField) {
    const std::string world = WithReplaced("world/world.json", "\"waterLevel\": 24", "\"waterLevel\": 1e400");
    // The order of these locals matters: the copy must be active and the log capturing before the
    // harness starts the game. Destruction runs in reverse, so the game ends while its content
    // folder is still in place.
    ContentCopy content("world/world.json", world);
    Testing::LogCapture log;
    Testing::HarnessOptions options;
    options.DataDir = content.Path() / "data";
    Testing::Harness game("World", options);
    game.Frames(2);
    EXPECT_TRUE(log.Contains("world/world.json: field 'waterLevel': the number is out of range"));
}

TEST(HostileInputs, ANumberBeyondRangeInACatalogueNamesFileAndFieldAndSavesNothing) {
    // The first match is replaced, and the message below expects ItemDatas[0], so the first
    // "Price": 50 in the catalogue has to belong to its first item.
    const std::string items = WithReplaced("catalogues/items.json", "\"Price\": 50", "\"Price\": 1e400");
    ContentCopy content("catalogues/items.json", items);
    Testing::LogCapture log;
    Testing::HarnessOptions options;
    options.DataDir = content.Path() / "data";
    Testing::Harness game("World", options);
    // No frame is run here: the catalogue's fault must be logged while the game starts.
    EXPECT_TRUE(log.Contains("items.json: field 'ItemDatas[0].Price': the number is out of range"));
    EXPECT_FALSE(fs::exists(SaveSystem::FileIn(content.Path() / "data", "SaveData"))) << "no record from a broken catalogue";
}

}  // namespace
}  // namespace Brickvale
