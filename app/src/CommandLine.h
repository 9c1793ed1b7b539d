#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Brickvale::App {

struct AppOptions {
    bool Headless = false;
    std::optional<std::int64_t> Frames;  // stop after this many frames
    std::string Scene = "Menu";
    std::optional<std::filesystem::path> DataDir;
    std::optional<std::uint32_t> Seed;
    // Chunks streamed round the player; content/settings.json's world.viewDistance otherwise.
    std::optional<int> ViewDistance;
    bool Touch = false;
    bool Authoring = false;  // the model authoring tools take the digit keys
    int Width = 1280;
    int Height = 720;
    std::optional<std::filesystem::path> Report;
    std::int64_t ReportEvery = 0;  // frames between rewrites of the report; 0: only at exit
    std::optional<std::filesystem::path> Script;
    std::optional<std::filesystem::path> Screenshot;
    std::int64_t ScreenshotFrame = 0;
};

// A parse either yields options or the exit code to leave with (0 after
// --help, 2 after a wrong option, with the message already printed).
using ParseResult = std::variant<AppOptions, int>;

ParseResult ParseCommandLine(int argc, const char* const* argv, const std::vector<std::string>& sceneNames);

}  // namespace Brickvale::App
