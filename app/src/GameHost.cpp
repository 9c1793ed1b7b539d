/*
 * Builds the game from the parsed options, advances it one frame at a time and tears it down.
 * Construction runs from window to runtime, launch options, platform, services and scenes, because
 * later steps take pointers or references to what earlier ones made. Step feeds window events to
 * the runtime, runs a frame and records its time; the report draws on those times, the frame count
 * and what CollectReport's listeners add.
 */
#include "app/src/GameHost.h"

#include <sys/resource.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DevicePlatform.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/InstallRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ToastPresenter.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "game/scenes/InstallGameServices.h"
#include "game/scenes/SceneList.h"
#include "game/screens/UIReport.h"

namespace Brickvale::App {

GameHost::GameHost(const AppOptions& options) : _options(options) {
    const auto dataFolder = Engine::PrepareDataFolder(options.DataDir);
    // A headless screenshot still needs GL: an invisible offscreen window.
    if (!options.Headless || options.Screenshot) {
        Engine::WindowOptions window;
        window.Width = options.Width;
        window.Height = options.Height;
        window.Offscreen = options.Headless;
        _window = std::make_unique<Engine::SdlWindow>(window);
    }
    _runtime = std::make_unique<Engine::Runtime>();
    _runtime->Screen().Width = options.Width;
    _runtime->Screen().Height = options.Height;
    // Filled in before the services are installed and the first scene loads, so code that runs in
    // either finds the final values.
    auto& launch = _runtime->Services().Add<Engine::LaunchOptions>();
    launch.Headless = options.Headless;
    launch.Touch = options.Touch;
    launch.Authoring = options.Authoring;
    launch.Seed = options.Seed;
    launch.ViewDistance = options.ViewDistance;
    launch.StartScene = options.Scene;
    _platform = &_runtime->Services().Add<Engine::Platform, Engine::DevicePlatform>(dataFolder, _window.get());
    InstallServices();

    RegisterScenes(_runtime->Scenes());
    // The first scene loads here, before any Step. ParseCommandLine has checked the name, but
    // options built by another caller may not have passed through it. If this throws, the
    // destructor does not run; the members go in reverse order of declaration, which still frees
    // the runtime before the window.
    if (!_runtime->Scenes().LoadImmediately(options.Scene)) {
        throw std::runtime_error("unknown scene '" + options.Scene + "'");
    }
    _lastFrame = std::chrono::steady_clock::now();
}

// The order matters: quitting is announced while the scenes are still loaded, the scenes unload
// while the services still exist, and the runtime goes before the window because the platform was
// given a raw pointer to it.
GameHost::~GameHost() {
    if (_runtime) {
        _runtime->NotifyQuitting();
        _runtime->Scenes().UnloadAll();
    }
    _runtime.reset();
    _window.reset();
}

void GameHost::InstallServices() {
    // Input, rendering, UI and audio services join here as the engine grows.
    Engine::InstallRenderer(*_runtime, _window.get());
    auto& services = _runtime->Services();
    auto& ui = services.Add<Engine::UIEventSystem>();
    // ui is itself a reference, so the capture binds to the service and not to a local; the
    // callback stays valid after this function returns, as long as the service lives.
    services.Add<Engine::InputDevices>(*_runtime).SetPointerOverUI([&ui](int id) { return ui.IsPointerOverUI(id); });
    services.Add<Engine::UIRenderer>();
    services.Add<Engine::ToastPresenter>(*_runtime);
    services.Add<Engine::Tweener>();
    services.Add<Engine::AudioSystem>(!_options.Headless);
    services.Add<UIReport>(*_runtime);
    InstallGameServices(*_runtime, *_platform);
}

bool GameHost::SaveScreenshot(const std::filesystem::path& file) {
    auto* renderer = _runtime->Services().Get<Engine::Renderer>();
    // Without a Renderer service the result is simply false.
    return renderer && renderer->SaveScreenshot(file);
}

bool GameHost::QuitRequested() const { return _runtime->QuitRequested(); }

void GameHost::Step() {
    // Used by headless runs and by the first frame of a windowed one, which has no earlier Step to
    // measure from.
    float dt = 1.0f / 60.0f;
    if (_window) {
        std::vector<Engine::InputEvent> events;
        int pausedChange = 0;
        _window->PollEvents(events, pausedChange);
        for (auto& e : events) _runtime->PostInputEvent(std::move(e));
        // Zero means no change since the last poll; a positive value pauses and a negative one
        // resumes.
        if (pausedChange != 0) _runtime->SetPaused(pausedChange > 0);
        // A headless run keeps its fixed step even with an offscreen window for
        // screenshots, so scripts and screenshots see the same frames.
        const auto now = std::chrono::steady_clock::now();
        if (!_options.Headless && _framesRun > 0) dt = std::chrono::duration<float>(now - _lastFrame).count();
        _lastFrame = now;
    }
    // Only Frame is timed. Polling and Swap, which may wait for the display, stay out of the
    // figures.
    const auto start = std::chrono::steady_clock::now();
    _runtime->Frame(dt);
    const auto end = std::chrono::steady_clock::now();
    _frameTimes.Add(std::chrono::duration<double, std::milli>(end - start).count());
    if (_window) _window->Swap();
    ++_framesRun;
}

namespace {
// The highest resident size since the process started, so it never falls between reports: 204800
// KiB gives 200.
double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}
}  // namespace

bool GameHost::WriteReport(const std::filesystem::path& file) {
    if (!Engine::WriteFileAtomically(file, ReportText())) {
        Engine::Log::error("Cannot write the report to {}", file.string());
        return false;
    }
    return true;
}

std::string GameHost::ReportText() {
    nlohmann::ordered_json report;
    report["frames"] = _framesRun;
    report["scene"] = _runtime->ActiveScene().Name();
    report["frame_ms"] = {{"median", _frameTimes.Percentile(0.5)},
                          {"p99", _frameTimes.Percentile(0.99)},
                          {"max", _frameTimes.Max()}};
    report["peak_rss_mb"] = PeakRssMb();
    // Created before the listeners run, so the key is present, as an empty object, even if none of
    // them adds to it.
    report["game"] = nlohmann::ordered_json::object();
    _runtime->CollectReport.Invoke(report);
    return report.dump(2) + "\n";
}

}  // namespace Brickvale::App
