/*
 * These tests hand ParseCommandLine argument lists and look at the variant it returns: AppOptions
 * when the line is accepted, or an int, the exit code, when the program should stop. The Parse
 * helper supplies the program name and the scene list, so a test gives just the options. Accepted
 * lines are compared field by field; refused lines and the help text are judged by exit code and
 * by captured console output.
 */
#include "app/src/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/scenes/SceneList.h"

namespace Brickvale::App {
namespace {

// The program name goes in as argv[0], where a parser expects it, so the options start at index 1.
// The vector is taken by value, which leaves a caller's case table unchanged by the insertion.
ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "brickvale");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), SceneNames());
}

TEST(CommandLine, DefaultsAndEveryOption) {
    // std::get throws if the parser returned an exit code, so a wrongly refused line fails the
    // test here.
    auto defaults = std::get<AppOptions>(Parse({}));
    EXPECT_EQ(defaults.Scene, "Menu");
    EXPECT_EQ(defaults.Width, 1280);
    EXPECT_EQ(defaults.Height, 720);
    EXPECT_FALSE(defaults.Headless);
    EXPECT_FALSE(defaults.Authoring);
    // This checks that the optional is empty, not that the distance is zero.
    EXPECT_FALSE(defaults.ViewDistance) << "the world settings' view distance";

    // clang-format off
    auto o = std::get<AppOptions>(Parse({"--headless", "--frames", "120", "--scene", "World", "--data-dir", "d",
                                         "--seed", "42", "--view-distance", "6", "--touch", "--authoring",
                                         "--size", "800x600", "--report", "r.json", "--report-every", "600",
                                         "--screenshot", "s.png", "--frame", "30"}));
    // clang-format on
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.Frames, 120);
    EXPECT_EQ(o.Scene, "World");
    EXPECT_EQ(o.DataDir->string(), "d");
    EXPECT_EQ(o.Seed, 42u);
    EXPECT_EQ(o.ViewDistance, 6);
    EXPECT_TRUE(o.Touch);
    EXPECT_TRUE(o.Authoring);
    EXPECT_EQ(o.Width, 800);
    EXPECT_EQ(o.Height, 600);
    EXPECT_EQ(o.Report->string(), "r.json");
    EXPECT_EQ(o.ReportEvery, 600);
    EXPECT_EQ(defaults.ReportEvery, 0) << "the report is written at exit only";
    EXPECT_EQ(o.Screenshot->string(), "s.png");
    EXPECT_EQ(o.ScreenshotFrame, 30);
}

TEST(CommandLine, WrongOptionsExitWithCode2AndSayWhy) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // Values just outside a range stand beside malformed ones: 0 and 33 miss the view distance's
    // range of 1 to 32 by one. An option given without its partner is refused too, as with --frame
    // and no --screenshot.
    const std::vector<Case> cases = {
        {{"--scene", "Nowhere"}, "valid scenes are: GameScene, Loading, World, TutorialScene, Menu, WorldPc, WorldPcTest"},
        {{"--size", "big"}, "WIDTHxHEIGHT"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--view-distance", "0"}, "out of range (1 to 32)"},
        {{"--view-distance", "33"}, "out of range (1 to 32)"},
        {{"--view-distance", "far"}, "not a whole number"},
        {{"--frame", "3"}, "--screenshot"},
        {{"--report-every", "60"}, "--report"},
        {{"--report", "r.json", "--report-every", "0"}, "--report-every"},
        {{"--no-such-option"}, "no-such-option"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const ParseResult result = Parse(c.args);
        // Both captures end here, before the assertions, so a failing case leaves no stream
        // redirected. The two texts are joined because the test does not fix which stream carries
        // the message.
        const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
        // This has to be fatal: the std::get below would throw on an AppOptions result.
        ASSERT_TRUE(std::holds_alternative<int>(result)) << c.args[0];
        EXPECT_EQ(std::get<int>(result), 2) << c.args[0];
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args[0] << ": " << out;
    }
}

TEST(CommandLine, HelpListsTheOptionsAndExitsZero) {
    ::testing::internal::CaptureStdout();
    const ParseResult result = Parse({"--help"});
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(std::holds_alternative<int>(result));
    // Help also ends the program early, but as a success, hence 0 and not the 2 of a wrong option.
    EXPECT_EQ(std::get<int>(result), 0);
    for (const char* option : {"--headless", "--frames", "--scene", "--data-dir", "--seed", "--view-distance",
                               "--touch", "--size", "--report", "--report-every", "--script", "--screenshot", "--frame"}) {
        EXPECT_NE(out.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace Brickvale::App
