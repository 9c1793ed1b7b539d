#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/src/CommandLine.h"
#include "engine/core/FrameTimeStats.h"
#include "engine/core/Runtime.h"

namespace Engine {
class SdlWindow;
class DevicePlatform;
}  // namespace Engine

namespace Brickvale::App {

// The whole game in one object: runtime, platform, window (unless headless),
// the engine's services and the game's scenes. main() and the test harness
// both drive it, one Step() per frame.
class GameHost {
public:
    // Throws std::runtime_error with a message for the player when it cannot start.
    explicit GameHost(const AppOptions& options);
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;
    ~GameHost();

    Engine::Runtime& Runtime() { return *_runtime; }
    Engine::DevicePlatform& Platform() { return *_platform; }
    Engine::SdlWindow* Window() { return _window.get(); }
    const AppOptions& Options() const { return _options; }

    void Post(Engine::InputEvent event) { _runtime->PostInputEvent(std::move(event)); }
    // One frame: platform events, then the runtime's frame. Headless frames
    // advance time by exactly 1/60 s.
    void Step();
    std::int64_t FramesRun() const { return _framesRun; }
    bool QuitRequested() const;

    // Frame CPU times in milliseconds, one per Step(), summarised.
    const Engine::FrameTimeStats& FrameTimes() const { return _frameTimes; }
    bool WriteReport(const std::filesystem::path& file);
    // The report's JSON text, as WriteReport writes it.
    [[nodiscard]] std::string ReportText();
    // The frame just rendered as a PNG; false (with the reason logged) when it cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file);

private:
    void InstallServices();

    AppOptions _options;
    std::unique_ptr<Engine::SdlWindow> _window;
    std::unique_ptr<Engine::Runtime> _runtime;
    Engine::DevicePlatform* _platform = nullptr;
    std::int64_t _framesRun = 0;
    Engine::FrameTimeStats _frameTimes;
    std::chrono::steady_clock::time_point _lastFrame;
};

}  // namespace Brickvale::App
