/*
 * Saves preferences to a JSON file and reads them back through a second object, then does the same
 * with a file that cannot be parsed. What is checked is that types survive the round trip and that
 * damaged content is kept and not overwritten.
 */
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace Brickvale::Testing {
namespace {
namespace fs = std::filesystem;

TEST(Preferences, RoundTripKeepsTypes) {
    TempDir dir;
    const fs::path file = dir.Path() / "preferences.json";
    {
        // The block ends this object's life before the next one opens the file, so the values
        // below can only come from disk.
        Engine::Preferences prefs(file);
        prefs.SetInt("TimesPlayed", 3);
        prefs.SetFloat("TaichiTroasCache", 0.1f);
        // A whole number may be written without a fraction, yet it must still read back as a
        // float.
        prefs.SetFloat("Whole", 2.0f);
        prefs.SetString("Name", "小明");
        ASSERT_TRUE(prefs.Save());
    }
    Engine::Preferences prefs(file);
    EXPECT_TRUE(prefs.LoadError().empty());
    EXPECT_EQ(prefs.GetInt("TimesPlayed"), 3);
    EXPECT_FLOAT_EQ(prefs.GetFloat("TaichiTroasCache"), 0.1f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("Whole"), 2.0f);
    EXPECT_EQ(prefs.GetString("Name"), "小明");
    // A key of another type reads as the fallback.
    EXPECT_EQ(prefs.GetInt("Name", -1), -1);
    EXPECT_EQ(prefs.GetString("Missing", "x"), "x");
}

TEST(Preferences, DamagedFileIsKeptAsideAndDefaultsUsed) {
    TempDir dir;
    const fs::path file = dir.Path() / "preferences.json";
    // The text stops before the value of floats, so it does not parse, although the entry for a is
    // complete.
    const std::string damaged = "{\"ints\": {\"a\": 1}, \"floats\": ";
    std::ofstream(file) << damaged;
    Engine::Preferences prefs(file);
    EXPECT_FALSE(prefs.LoadError().empty());
    // Gives the fallback 5 and not the 1 in the file: nothing is taken from a damaged file.
    EXPECT_EQ(prefs.GetInt("a", 5), 5);
    ASSERT_FALSE(prefs.MovedAsideTo().empty());
    std::ifstream aside(prefs.MovedAsideTo());
    // The extra parentheses keep this from being read as a function declaration.
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, damaged);
    // Saving afterwards writes a fresh file and leaves the damaged copy alone.
    prefs.SetInt("a", 2);
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(fs::exists(prefs.MovedAsideTo()));
    EXPECT_EQ(Engine::Preferences(file).GetInt("a"), 2);
}

}  // namespace
}  // namespace Brickvale::Testing
