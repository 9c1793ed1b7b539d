/*
 * Turns short test calls into input events and frame steps on a headless game host. Calls such as
 * KeyDown or TouchMove just post an event, so the test has to step frames before it looks for an
 * effect. PressKey, Click, Tap and Drag step frames themselves, which puts press and release in
 * different frames and leaves one frame after the release.
 */
#include "tests/support/Harness.h"

#include "tests/support/StepUntil.h"

namespace Brickvale::Testing {
using Type = Engine::InputEvent::Type;

Harness::Harness(const std::string& scene, HarnessOptions options) {
    if (options.DataDir) {
        _dataDir = *options.DataDir;
    } else {
        // Only a folder made here is removed with the harness; one passed in stays for a later
        // start. _temp is declared before _host, so the host is destroyed first and the folder
        // after it.
        _temp = std::make_unique<TempDir>();
        _dataDir = _temp->Path();
    }
    App::AppOptions app;
    app.Headless = true;
    app.Scene = scene;
    app.DataDir = _dataDir;
    app.Touch = options.Touch;
    app.Width = options.Width;
    app.Height = options.Height;
    app.Seed = options.Seed;
    app.Authoring = options.Authoring;
    app.ViewDistance = options.ViewDistance;
    _host = std::make_unique<App::GameHost>(app);
}

void Harness::Frames(int count) {
    for (int i = 0; i < count; ++i) _host->Step();
}

// The condition is checked before the first step, so one that already holds costs no frame.
bool Harness::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    return StepUntil(condition, maxFrames, [this] { _host->Step(); });
}

void Harness::KeyDown(Engine::Key key) {
    Engine::InputEvent e;
    e.type = Type::KeyDown;
    e.key = key;
    Post(e);
}

void Harness::KeyUp(Engine::Key key) {
    Engine::InputEvent e;
    e.type = Type::KeyUp;
    e.key = key;
    Post(e);
}

// With holdFrames at 0, both events would be posted before the same frame.
void Harness::PressKey(Engine::Key key, int holdFrames) {
    KeyDown(key);
    Frames(holdFrames);
    KeyUp(key);
    Frames(1);
}

void Harness::MouseMoveTo(float x, float y) {
    Engine::InputEvent e;
    e.type = Type::MouseMove;
    e.x = x;
    e.y = y;
    Post(e);
}

void Harness::MouseDelta(float dx, float dy) {
    Engine::InputEvent e;
    e.type = Type::MouseMove;
    // Marks pure relative motion: x and y are left unset and carry no pointer position.
    e.hasPosition = false;
    e.dx = dx;
    e.dy = dy;
    Post(e);
}

void Harness::MouseDown(float x, float y, Engine::MouseButton button) {
    Engine::InputEvent e;
    e.type = Type::MouseDown;
    e.button = button;
    e.x = x;
    e.y = y;
    Post(e);
}

void Harness::MouseUp(float x, float y, Engine::MouseButton button) {
    Engine::InputEvent e;
    e.type = Type::MouseUp;
    e.button = button;
    e.x = x;
    e.y = y;
    Post(e);
}

void Harness::Click(float x, float y, Engine::MouseButton button) {
    // The move is posted ahead of the press, so the pointer is already at the target when the
    // button goes down.
    MouseMoveTo(x, y);
    MouseDown(x, y, button);
    Frames(1);
    MouseUp(x, y, button);
    Frames(1);
}

void Harness::Scroll(float dy) {
    Engine::InputEvent e;
    e.type = Type::Scroll;
    e.hasPosition = false;
    e.dy = dy;
    Post(e);
}

void Harness::TouchDown(int finger, float x, float y) {
    Engine::InputEvent e;
    e.type = Type::TouchDown;
    e.finger = finger;
    e.x = x;
    e.y = y;
    Post(e);
}

void Harness::TouchMove(int finger, float x, float y) {
    Engine::InputEvent e;
    e.type = Type::TouchMove;
    e.finger = finger;
    e.x = x;
    e.y = y;
    Post(e);
}

void Harness::TouchUp(int finger, float x, float y) {
    Engine::InputEvent e;
    e.type = Type::TouchUp;
    e.finger = finger;
    e.x = x;
    e.y = y;
    Post(e);
}

void Harness::Tap(float x, float y, int finger) {
    TouchDown(finger, x, y);
    Frames(1);
    TouchUp(finger, x, y);
    Frames(1);
}

void Harness::Drag(int finger, float x0, float y0, float x1, float y1, int frames) {
    TouchDown(finger, x0, y0);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
        // Starts at i = 1 because the touch already lies at the start point. From 0 to 100 in 10
        // frames the finger visits 10, 20 and so on up to exactly 100. With frames at 0 the loop
        // is skipped and the finger lifts at the end point.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        TouchMove(finger, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        Frames(1);
    }
    TouchUp(finger, x1, y1);
    Frames(1);
}

void Harness::Text(const std::string& text) {
    Engine::InputEvent e;
    e.type = Type::Text;
    e.text = text;
    Post(e);
}

void Harness::Composing(const std::string& text) {
    Engine::InputEvent e;
    e.type = Type::TextEditing;
    e.text = text;
    Post(e);
}

void Harness::Resize(int width, int height) {
    Engine::InputEvent e;
    e.type = Type::Resize;
    e.width = width;
    e.height = height;
    Post(e);
}

}  // namespace Brickvale::Testing
