/*
 * Checks how LoadWorldSky builds SkySettings from a sky file. The shipped sky is held to ranges
 * and not exact values, which leaves room to tune its look. Absent files, sections and fields fall
 * back to the plain defaults, while wrong values throw a ContentError that names the file and the
 * field.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/world/ContentReader.h"
#include "game/world/WorldSky.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {

TEST(WorldSky, TheShippedSkyHasASunAboveTheHorizonAndClouds) {
    const Engine::SkySettings sky = LoadWorldSky(DefaultWorldSkyFile());
    // The direction has length 1, as checked below, so y is the sine of the sun's angle above the
    // horizon: 0.2 is about 11.5 degrees and 0.5 is 30.
    EXPECT_GT(sky.SunDirection.y, 0.2f) << "high enough to see over the land";
    EXPECT_LT(sky.SunDirection.y, 0.5f) << "low enough to see without looking up";
    EXPECT_NEAR(glm::length(sky.SunDirection), 1.0f, 1e-5f);
    EXPECT_GT(sky.SunColor.r, sky.SunColor.b) << "a warm sun";
    EXPECT_TRUE(sky.Clouds.Enabled);
    EXPECT_GT(sky.Clouds.Height, 128.0f) << "above the highest land";
    EXPECT_GT(sky.Clouds.FadeEnd, sky.Clouds.FadeStart);
    EXPECT_GT(glm::length(sky.Clouds.Wind), 0.5f) << "they drift";
    EXPECT_LT(glm::length(sky.Clouds.Wind), 10.0f) << "slowly";
}

TEST(WorldSky, AMissingFileOrSectionKeepsThePlainSky) {
    Testing::TempDir dir;
    const Engine::SkySettings plain;
    EXPECT_FALSE(LoadWorldSky(dir.Path() / "none.json").Clouds.Enabled);
    // Gives the cover alone. The section's presence is what turns the clouds on, and the fields it
    // leaves out keep their defaults.
    std::ofstream(dir.Path() / "sky.json") << R"({"clouds": {"cover": 0.7}})";
    const Engine::SkySettings sky = LoadWorldSky(dir.Path() / "sky.json");
    EXPECT_TRUE(sky.Clouds.Enabled) << "a cloud section means clouds";
    EXPECT_FLOAT_EQ(sky.Clouds.Cover, 0.7f);
    EXPECT_FLOAT_EQ(sky.Clouds.Height, plain.Clouds.Height);
    EXPECT_EQ(sky.SunDirection, plain.SunDirection);
}

TEST(WorldSky, AWrongValueIsRefusedNamingTheFileAndTheField) {
    using nlohmann::json;
    struct Case {
        json sky;
        std::string field, reason;
    };
    // A fault in a vector as a whole is reported on the vector, one in a single number with its
    // index: 3.0 is the second number, so "sun.direction[1]". Where two fields clash, as with
    // fadeStart 500 and fadeEnd 400, the later bound gets the blame.
    const std::vector<Case> cases = {
        {{{"sun", {{"direction", {0.5, -0.2, 0.5}}}}}, "sun.direction", "above the horizon"},
        {{{"sun", {{"direction", {0.5, 0.2}}}}}, "sun.direction", "3 numbers"},
        {{{"sun", {{"direction", {0.5, 3.0, 0.5}}}}}, "sun.direction[1]", "between -1 and 1"},
        {{{"sun", {{"color", "yellow"}}}}, "sun.color", "#"},
        {{{"clouds", {{"cover", 1.5}}}}, "clouds.cover", "between 0"},
        {{{"clouds", {{"wind", {1.0, "east"}}}}}, "clouds.wind[1]", "number"},
        {{{"clouds", {{"fadeStart", 500}, {"fadeEnd", 400}}}}, "clouds.fadeEnd", "beyond fadeStart"},
        {{{"clouds", {{"enabled", "yes"}}}}, "clouds.enabled", "true or false"},
    };
    Testing::TempDir dir;
    const auto file = dir.Path() / "sky.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sky.dump());
        std::ofstream(file) << c.sky.dump();
        try {
            (void)LoadWorldSky(file);
            // Not fatal, so the cases after an accepted one are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(e.File().find("sky.json"), std::string::npos) << e.what();
            EXPECT_EQ(e.Field(), c.field) << e.what();
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
        }
    }
    // Cut off after the colon: a file that exists but can't be parsed is refused, not treated as
    // absent.
    std::ofstream(file) << R"({"clouds": {"cover": )";
    EXPECT_THROW((void)LoadWorldSky(file), ContentError) << "damaged JSON";
}

}  // namespace
}  // namespace Brickvale
