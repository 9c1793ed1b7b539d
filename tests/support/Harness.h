#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/src/GameHost.h"
#include "engine/core/Keys.h"
#include "engine/core/Scene.h"
#include "tests/support/TempDir.h"

namespace Brickvale::Testing {

struct HarnessOptions {
    bool Touch = false;
    int Width = 1280;
    int Height = 720;
    std::optional<std::uint32_t> Seed;
    bool Authoring = false;  // --authoring
    // Scene tests stream a smaller world than play does (--view-distance), so
    // the suite stays quick; tests about sight, fog or streaming set nullopt
    // for the world settings' own view distance.
    std::optional<int> ViewDistance = 4;
    // Reuse a data folder (to test what a restart finds); a fresh one otherwise.
    std::optional<std::filesystem::path> DataDir;
};

// The real game, headless, in a temporary data folder: build a scene, step
// frames and inject input through the same devices as play.
class Harness {
public:
    explicit Harness(const std::string& scene = "Menu", HarnessOptions options = {});

    App::GameHost& Host() { return *_host; }
    Engine::Runtime& Runtime() { return _host->Runtime(); }
    Engine::Scene& Scene() { return _host->Runtime().ActiveScene(); }
    const std::filesystem::path& DataDir() const { return _dataDir; }

    void Frames(int count = 1);
    // Steps until the condition holds; false once maxFrames have run and the
    // real-time floor has passed without it (see StepUntil).
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600);
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    void KeyDown(Engine::Key key);
    void KeyUp(Engine::Key key);
    void PressKey(Engine::Key key, int holdFrames = 1);
    void MouseMoveTo(float x, float y);
    void MouseDelta(float dx, float dy);
    void MouseDown(float x, float y, Engine::MouseButton button = Engine::MouseButton::Left);
    void MouseUp(float x, float y, Engine::MouseButton button = Engine::MouseButton::Left);
    void Click(float x, float y, Engine::MouseButton button = Engine::MouseButton::Left);
    void Scroll(float dy);
    void TouchDown(int finger, float x, float y);
    void TouchMove(int finger, float x, float y);
    void TouchUp(int finger, float x, float y);
    void Tap(float x, float y, int finger = 0);
    // Moves a finger from one point to another over `frames` frames.
    void Drag(int finger, float x0, float y0, float x1, float y1, int frames = 10);
    void Text(const std::string& text);
    // What an IME shows while the player composes ("" when the composition ends).
    void Composing(const std::string& text);
    void Resize(int width, int height);

private:
    void Post(Engine::InputEvent e) { _host->Post(std::move(e)); }

    std::unique_ptr<TempDir> _temp;
    std::filesystem::path _dataDir;
    std::unique_ptr<App::GameHost> _host;
};

}  // namespace Brickvale::Testing
