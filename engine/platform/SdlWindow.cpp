/*
 * Opens one SDL window with an OpenGL or OpenGL ES context and turns SDL's event queue into engine
 * input events. The constructor works in a fixed order, since later steps rest on earlier ones:
 * hints, subsystems, context attributes, window, context, swap interval. The destructor releases
 * in reverse. PollEvents drains the queue and appends to the caller's list, leaving out what the
 * engine does not use. Size changes also update the stored window size, which later touch events
 * use to scale their positions.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SdlKeys.h"

namespace Engine {

SdlWindow::SdlWindow(const WindowOptions& options)
    : _width(options.Width), _height(options.Height), _offscreen(options.Offscreen) {
    // SDL reads this hint when the video subsystem starts, so it has to be set before
    // SDL_InitSubSystem.
    if (options.Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL can otherwise make up mouse events from touches and touches from the mouse; with both
    // off, one tap gives a TouchDown and no second MouseDown.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
    }
    // Without a display SDL falls back to a driver nobody can see; say so instead.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // The offscreen driver is accepted only when the options asked for it. A throwing constructor
    // gets no destructor call, so this path and the ones below release by hand what was already
    // acquired.
    if (!options.Offscreen && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error("Cannot open a window: no display found");
    }
    // Context attributes must be set before the window and context are created. The version comes
    // out as 3.0 with the ES profile and 3.3 with the core profile.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.OpenGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.OpenGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!options.Offscreen) flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width,
                               options.Height, flags);
    if (!_window) {
        // Keeps a copy of the message, because the clean-up calls may overwrite SDL's error text.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error("Cannot open a window: " + reason);
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error(std::string("Cannot create an ") + (options.OpenGlEs ? "OpenGL ES 3.0" : "OpenGL 3.3") +
                                 " context: " + reason);
    }
    // Acts on the current context, which SDL_GL_CreateContext has just set. Offscreen windows do
    // not wait for a display refresh, whatever VSync says.
    SDL_GL_SetSwapInterval(options.VSync && !options.Offscreen ? 1 : 0);
    Log::info("Window {}x{} ({})", options.Width, options.Height, SDL_GetCurrentVideoDriver());
}

SdlWindow::~SdlWindow() {
    // The context goes before its window, and both before the subsystems. The flags match those of
    // SDL_InitSubSystem because SDL counts references per subsystem.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void* SdlWindow::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

// Asks SDL on each call for the size in pixels, which on a high-DPI display can exceed Width(): a
// 1280-wide window at scale 2 gives 2560.
int SdlWindow::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int SdlWindow::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(_window); }

// Runs until the queue is empty and does not clear `out` first. `pausedChange` becomes 1 on going
// to the background and -1 on coming back, and is otherwise untouched, so the caller must set it
// beforehand. When both arrive in one call, the later one wins.
void SdlWindow::PollEvents(std::vector<InputEvent>& out, int& pausedChange) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = InputEvent::Type::Quit;
                out.push_back(ev);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key makes SDL repeat the key-down event; dropping the repeats leaves one
                // KeyDown per press.
                if (e.key.repeat) break;
                ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                ev.key = KeyFromSdlKeycode(e.key.keysym.sym);
                if (ev.key != Key::Unknown) out.push_back(ev);
                break;
            case SDL_MOUSEMOTION:
                ev.type = InputEvent::Type::MouseMove;
                ev.x = static_cast<float>(e.motion.x);
                ev.y = static_cast<float>(e.motion.y);
                ev.dx = static_cast<float>(e.motion.xrel);
                ev.dy = static_cast<float>(e.motion.yrel);
                out.push_back(ev);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    ev.button = MouseButton::Left;
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    ev.button = MouseButton::Right;
                } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                    ev.button = MouseButton::Middle;
                } else {
                    // Leaves the switch, not just the if chain, so other buttons do not reach
                    // push_back.
                    break;
                }
                ev.x = static_cast<float>(e.button.x);
                ev.y = static_cast<float>(e.button.y);
                out.push_back(ev);
                break;
            case SDL_MOUSEWHEEL:
                ev.type = InputEvent::Type::Scroll;
                ev.hasPosition = false;
                ev.dx = e.wheel.preciseX;
                ev.dy = e.wheel.preciseY;
                out.push_back(ev);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                ev.type = e.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
                          : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                   : InputEvent::Type::TouchMove;
                ev.finger = static_cast<int>(e.tfinger.fingerId % 10);
                // SDL gives touches as fractions of the window, so they are scaled to the same
                // units as the mouse: 0.5 across a 1280-wide window is 640.
                ev.x = e.tfinger.x * static_cast<float>(_width);
                ev.y = e.tfinger.y * static_cast<float>(_height);
                ev.dx = e.tfinger.dx * static_cast<float>(_width);
                ev.dy = e.tfinger.dy * static_cast<float>(_height);
                out.push_back(ev);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Opening is what makes SDL report the controller's axes.
                if (!SDL_GameControllerOpen(e.cdevice.which)) Log::warn("Cannot open game controller: {}", SDL_GetError());
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Here `which` is an instance id, while in the added event it is a device index,
                // so the two need different calls.
                if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                    SDL_GameControllerClose(pad);
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                // SDL reports one axis at a time, but the event describes the whole stick, so both
                // axes are read from the controller. Trigger axes belong to neither stick and are
                // dropped.
                SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which);
                const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
                const bool left = axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY;
                const bool right = axis == SDL_CONTROLLER_AXIS_RIGHTX || axis == SDL_CONTROLLER_AXIS_RIGHTY;
                if (!pad || (!left && !right)) break;
                const auto normalised = [pad](SDL_GameControllerAxis a) {
                    // Axis values run from -32768 to 32767; the lowest would give about -1.00003,
                    // so it is raised to -1.
                    return std::max(-1.0f, static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f);
                };
                ev.type = InputEvent::Type::GamepadStickMove;
                ev.stick = left ? GamepadStick::Left : GamepadStick::Right;
                ev.hasPosition = false;
                ev.x = normalised(left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX);
                // SDL's y grows downwards; sticks report up as positive.
                ev.y = -normalised(left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY);
                out.push_back(ev);
                break;
            }
            case SDL_TEXTINPUT:
                ev.type = InputEvent::Type::Text;
                ev.text = e.text.text;
                out.push_back(ev);
                break;
            case SDL_TEXTEDITING:
                ev.type = InputEvent::Type::TextEditing;
                ev.text = e.edit.text;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Stored before the loop goes on, so touches later in the queue scale by the
                    // new size.
                    _width = e.window.data1;
                    _height = e.window.data2;
                    ev.type = InputEvent::Type::Resize;
                    ev.width = _width;
                    ev.height = _height;
                    out.push_back(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ev.type = InputEvent::Type::FocusLost;
                    out.push_back(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    ev.type = InputEvent::Type::FocusGained;
                    out.push_back(ev);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                pausedChange = 1;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                pausedChange = -1;
                break;
            default:
                break;
        }
    }
}

}  // namespace Engine
