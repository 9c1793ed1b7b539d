#pragma once
#include <string>
#include <vector>

#include "engine/core/InputEvent.h"

struct SDL_Window;

namespace Engine {

struct WindowOptions {
    std::string Title = "Brickvale";
    int Width = 1280;
    int Height = 720;
    // No visible window: SDL's offscreen driver with an EGL context (Mesa's
    // software renderer when there is no GPU), for screenshots and GL tests.
    bool Offscreen = false;
    bool VSync = true;
    // An OpenGL ES 3.0 context (WebGL2 in the browser) instead of GL 3.3 core.
#if defined(__EMSCRIPTEN__)
    bool OpenGlEs = true;
#else
    bool OpenGlEs = false;
#endif
};

// An SDL window with an OpenGL 3.3 core (or ES 3.0) context, and the translation of SDL
// events into the engine's input events.
class SdlWindow {
public:
    // Throws std::runtime_error with SDL's reason when no window can be made.
    explicit SdlWindow(const WindowOptions& options);
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // Appends this frame's events; pause and resume go to `paused`.
    void PollEvents(std::vector<InputEvent>& out, int& pausedChange);
    void Swap();
    int Width() const { return _width; }
    int Height() const { return _height; }
    int DrawableWidth() const;
    int DrawableHeight() const;
    bool Offscreen() const { return _offscreen; }
    // The GL loader entry point for the renderer.
    static void* GetProcAddress(const char* name);

private:
    ::SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _width;
    int _height;
    bool _offscreen;
};

}  // namespace Engine
