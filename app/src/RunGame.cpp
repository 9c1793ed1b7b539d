#include "app/src/RunGame.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "app/src/CommandLine.h"
#include "app/src/GameHost.h"
#include "app/src/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/scenes/SceneList.h"

namespace Brickvale::App {

#if defined(__EMSCRIPTEN__)
namespace {
struct BrowserLoop {
    std::unique_ptr<GameHost> Host;
    AppOptions Options;
};

// The page's hook reads the same report as --report gives on the desktop.
GameHost* LiveHost = nullptr;

void BrowserFrame(void* state) {
    auto& loop = *static_cast<BrowserLoop*>(state);
    if (loop.Host->QuitRequested()) {
        emscripten_cancel_main_loop();
        if (loop.Options.Report) loop.Host->WriteReport(*loop.Options.Report);
        LiveHost = nullptr;
        delete &loop;
        return;
    }
    loop.Host->Step();
}

// The page's timeline shows each scene's arrival ("brickvale-scene-World"),
// so the browser test can tell where the time of a start goes.
void MarkScene(const Engine::Scene& scene) {
    const std::string name = "brickvale-scene-" + scene.Name();
    EM_ASM({ performance.mark(UTF8ToString($0)); }, name.c_str());
}

void RunInBrowser(std::unique_ptr<GameHost> host, const AppOptions& options) {
    LiveHost = host.get();
    // The first scene came up with the host, before anyone listened.
    MarkScene(host->Runtime().ActiveScene());
    host->Runtime().SceneActivated.AddListener(MarkScene);
    auto* loop = new BrowserLoop{std::move(host), options};
    emscripten_set_main_loop_arg(BrowserFrame, loop, 0, 0);
}
}  // namespace

// Straight from memory: a file written for each look would also ask the
// page to store the saves, and a test looks many times a second.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brickvale_report() {
    static std::string text;
    if (LiveHost == nullptr) return nullptr;
    text = LiveHost->ReportText();
    return text.c_str();
}

// The page calls this from its visibility and page-hide handlers. A hidden
// page may be closed without another frame, so the game saves now, as a
// phone app does when it goes to the background; the page then stores the
// saves before its handler returns.
extern "C" EMSCRIPTEN_KEEPALIVE void brickvale_page_hidden(int hidden) {
    if (LiveHost != nullptr) LiveHost->Runtime().SetPaused(hidden != 0);
}
#endif

int RunGame(int argc, const char* const* argv) {
    Engine::Log::SendToStandardError();
    const ParseResult parsed = ParseCommandLine(argc, argv, SceneNames());
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    const AppOptions& options = std::get<AppOptions>(parsed);

    std::optional<InputScript> script;
    if (options.Script) {
        try {
            script = InputScript::Load(*options.Script);
        } catch (const std::exception& e) {
            std::cerr << "brickvale: " << e.what() << "\n";
            return 2;
        }
    }

    std::unique_ptr<GameHost> host;
    try {
        host = std::make_unique<GameHost>(options);
    } catch (const std::exception& e) {
        std::cerr << "brickvale: " << e.what() << "\n";
        if (!options.Headless) std::cerr << "brickvale: no display? Run with --headless to play without a window.\n";
        return 1;
    }

#if defined(__EMSCRIPTEN__)
    // The browser owns the frame loop: it calls back once per animation frame
    // and main() returns at once, so the host lives on beside the page.
    RunInBrowser(std::move(host), options);
    return 0;
#endif

    bool screenshotFailed = false;
    // A failure met during play (a driver that rejects a shader at its first
    // draw) ends the run with its message rather than an abort.
    try {
        while (!host->QuitRequested()) {
            if (options.Frames && host->FramesRun() >= *options.Frames) break;
            if (script) {
                for (auto& e : script->EventsFor(host->FramesRun())) host->Post(std::move(e));
            }
            host->Step();
            if (options.Report && options.ReportEvery > 0 && host->FramesRun() % options.ReportEvery == 0)
                host->WriteReport(*options.Report);
            if (options.Screenshot && host->FramesRun() == options.ScreenshotFrame + 1) {
                if (!host->SaveScreenshot(*options.Screenshot)) screenshotFailed = true;
                if (options.Headless && !options.Frames) break;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "brickvale: " << e.what() << "\n";
        return 1;
    }

    int code = 0;
    if (options.Screenshot && !screenshotFailed && host->FramesRun() <= options.ScreenshotFrame) {
        std::cerr << "brickvale: the run ended before frame " << options.ScreenshotFrame << "; no screenshot written\n";
        screenshotFailed = true;
    }
    if (screenshotFailed) code = 1;
    if (options.Report && !host->WriteReport(*options.Report)) code = 1;
    return code;
}

}  // namespace Brickvale::App
