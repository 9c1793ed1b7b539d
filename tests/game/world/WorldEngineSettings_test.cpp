/*
 * Checks how LoadWorldEngineSettings fills the engine's WorldOptions from the "world" section of a
 * settings file. Whatever is absent, be it the file, the section or a field, leaves the default in
 * place, while a value that is present but wrong throws a ContentError naming file and field.
 * Apart from the shipped settings, the files are written into a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/world/ContentReader.h"
#include "game/world/WorldEngineSettings.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {

TEST(WorldEngineSettings, TheShippedSettingsTuneTheEngine) {
    const Voxel::WorldOptions options = LoadWorldEngineSettings(DefaultSettingsFile());
    EXPECT_EQ(options.viewDistance, 12);
    EXPECT_EQ(options.workerThreads, 0);
    EXPECT_TRUE(options.enableOriginShift);
}

TEST(WorldEngineSettings, MissingFileOrSectionOrFieldKeepsTheDefaults) {
    Testing::TempDir dir;
    const Voxel::WorldOptions defaults;
    auto viewDistanceOf = [&](const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the loader on the
        // next line reads the whole text. Each call replaces the file of the call before.
        std::ofstream(dir.Path() / "settings.json") << text;
        return LoadWorldEngineSettings(dir.Path() / "settings.json").viewDistance;
    };
    EXPECT_EQ(LoadWorldEngineSettings(dir.Path() / "none.json").viewDistance, defaults.viewDistance);
    EXPECT_EQ(viewDistanceOf(R"({"version": 1, "save_key": "00"})"), defaults.viewDistance);
    EXPECT_EQ(viewDistanceOf(R"({"world": {"workerThreads": 2}})"), defaults.viewDistance);
    EXPECT_EQ(viewDistanceOf(R"({"world": {"viewDistance": 12}})"), 12);
}

TEST(WorldEngineSettings, AWrongValueIsRefusedNamingTheFileAndTheField) {
    using nlohmann::json;
    // world is the value of the whole section, not one field. That lets the last case put an array
    // in its place, which is reported as plain "world".
    struct Case {
        json world;
        std::string field, reason;
    };
    const std::vector<Case> cases = {
        {{{"viewDistance", 0}}, "world.viewDistance", "between 1 and 32"},
        {{{"viewDistance", 40}}, "world.viewDistance", "between 1 and 32"},
        {{{"viewDistance", "far"}}, "world.viewDistance", "must be"},
        {{{"workerThreads", -1}}, "world.workerThreads", "between 0 and 64"},
        {{{"maxGenerationsInFlight", 0}}, "world.maxGenerationsInFlight", "between 1"},
        {{{"originShiftThreshold", 10}}, "world.originShiftThreshold", "between 64"},
        {{{"enableOriginShift", "yes"}}, "world.enableOriginShift", "true or false"},
        {json::array(), "world", "must be an object"},
    };
    Testing::TempDir dir;
    const auto file = dir.Path() / "settings.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world.dump());
        // The rest of the file is valid, so a refusal can come from the section alone.
        std::ofstream(file) << json{{"version", 1}, {"world", c.world}}.dump();
        try {
            (void)LoadWorldEngineSettings(file);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(e.File().find("settings.json"), std::string::npos) << e.what();
            EXPECT_EQ(e.Field(), c.field) << e.what();
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
        }
    }
    // A damaged file is an error, unlike an absent one, which gives the defaults.
    std::ofstream(file) << R"({"world": {"viewDistance": )";
    EXPECT_THROW((void)LoadWorldEngineSettings(file), ContentError) << "damaged JSON";
}

}  // namespace
}  // namespace Brickvale
