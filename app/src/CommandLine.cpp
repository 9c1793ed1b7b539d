/*
 * Turns the program's arguments into an AppOptions, or into an exit code when the run should end
 * at once. Most values land first in locals and move into the options only after the whole parse
 * has succeeded. The checks run inside CLI11's parse, so a bad value surfaces as a ParseError and
 * the conversions that follow can rely on text already checked.
 */
#include "app/src/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <limits>
#include <regex>

namespace Brickvale::App {
namespace {

// The separator goes in only once out holds text, so "Menu" and "World" give "Menu, World" and an
// empty list gives an empty string.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// A whole number within [min, max], checked on the text itself: CLI11's own
// conversion takes a number beyond 64 bits for the largest one.
CLI::Validator WholeNumberIn(std::int64_t min, std::int64_t max) {
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            std::int64_t value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, ec] = std::from_chars(text.data(), end, value);
            // Overflow is reported apart from bad syntax, so 99999999999999999999 is called out of
            // range rather than not a number.
            if (ec == std::errc::result_out_of_range) return "Value " + text + " is out of range (" + range + ")";
            // from_chars stops at the first character it cannot use: "12x" yields 12 without an
            // error, and only the end check rejects it.
            if (ec != std::errc() || stop != end) return "Value " + text + " is not a whole number";
            if (value < min || value > max) return "Value " + text + " is out of range (" + range + ")";
            // An empty string tells CLI11 that the value passed.
            return {};
        },
        "INT in [" + range + "]");
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, const std::vector<std::string>& sceneNames) {
    AppOptions options;
    CLI::App app{"Brickvale: build an endless world of blocks", "brickvale"};
    app.set_version_flag("--version", "brickvale 0.1.0");

    std::string size = "1280x720";
    std::string dataDir, report, script, screenshot;
    // These three start below the range their options accept, so a value still there after the
    // parse means the option was not given.
    std::int64_t frames = -1;
    std::int64_t seed = -1;
    std::int64_t viewDistance = 0;

    app.add_flag("--headless", options.Headless, "Run without a window, GPU or sound device");
    constexpr std::int64_t maxFrames = std::numeric_limits<std::int64_t>::max();
    app.add_option("--frames", frames, "Stop after N frames")->check(WholeNumberIn(1, maxFrames));
    app.add_option("--scene", options.Scene, "Start scene: " + JoinNames(sceneNames))
        ->check([&](const std::string& name) -> std::string {
            for (const auto& n : sceneNames) {
                if (n == name) return {};
            }
            return "unknown scene '" + name + "'; valid scenes are: " + JoinNames(sceneNames);
        });
    app.add_option("--data-dir", dataDir, "Folder for saves and preferences (default $XDG_DATA_HOME/brickvale)");
    // The upper bound is the largest 32-bit unsigned value, so the cast after the parse loses
    // nothing.
    app.add_option("--seed", seed, "World seed")->check(WholeNumberIn(0, 4294967295));
    app.add_option("--view-distance", viewDistance,
                   "Chunks streamed round the player (default: world.viewDistance of content/settings.json)")
        ->check(WholeNumberIn(1, 32));
    app.add_flag("--touch", options.Touch, "Play with the touch scheme (mouse drags act as fingers)");
    app.add_flag("--authoring", options.Authoring,
                 "Model authoring: the World scene's model tools take the keys 1, 2, 3, 4, 5, Tab, T and Y "
                 "(the toolbar then answers only clicks)");
    app.add_option("--size", size, "Window or headless screen size, WxH")
        ->check([](const std::string& value) -> std::string {
            // Two to five digits a side with no leading zero, so 10 to 99999, which std::stoi can
            // convert without overflow.
            static const std::regex pattern("([1-9][0-9]{1,4})x([1-9][0-9]{1,4})");
            return std::regex_match(value, pattern) ? std::string() : "expected WIDTHxHEIGHT such as 1280x720";
        });
    auto* reportOption = app.add_option("--report", report, "Write a JSON report of the run to FILE at exit");
    app.add_option("--report-every", options.ReportEvery,
                   "Also rewrite the --report FILE every N frames, so a long run can be watched")
        ->check(WholeNumberIn(1, maxFrames))
        ->needs(reportOption);
    app.add_option("--script", script, "Replay timed input events from a JSON FILE")->check(CLI::ExistingFile);
    auto* shot = app.add_option("--screenshot", screenshot, "Write frame --frame as a PNG FILE");
    app.add_option("--frame", options.ScreenshotFrame, "Frame number for --screenshot")
        ->check(WholeNumberIn(0, maxFrames))
        ->needs(shot);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help, version or error text. CLI11 has its own nonzero codes for the
        // kinds of error; they all become 2 here.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    if (frames > 0) options.Frames = frames;
    if (seed >= 0) options.Seed = static_cast<std::uint32_t>(seed);
    if (viewDistance > 0) options.ViewDistance = static_cast<int>(viewDistance);
    if (!dataDir.empty()) options.DataDir = dataDir;
    if (!report.empty()) options.Report = report;
    if (!script.empty()) options.Script = script;
    if (!screenshot.empty()) options.Screenshot = screenshot;
    // The default has the same shape as checked text, so an x is always found: 1280x720 splits
    // into 1280 and 720.
    const auto x = size.find('x');
    options.Width = std::stoi(size.substr(0, x));
    options.Height = std::stoi(size.substr(x + 1));
    return options;
}

}  // namespace Brickvale::App
