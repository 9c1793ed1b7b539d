#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/InputEvent.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Time.h"

namespace Engine {

class Scene;

struct ScreenInfo {
    int Width = 1280;
    int Height = 720;
    float Dpi = 96.0f;
};

// The running game: time, process-wide services, the scene manager and the
// frame loop. The platform layer feeds it events and calls Frame() once per
// displayed frame; it never blocks.
class Runtime {
public:
    Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // The runtime of this process, for the game's static singletons.
    static Runtime* Current();

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    ServiceRegistry& Services() { return _services; }
    SceneManager& Scenes() { return _scenes; }
    Scene& ActiveScene() const { return _scenes.ActiveScene(); }

    ScreenInfo& Screen() { return _screen; }
    const ScreenInfo& Screen() const { return _screen; }

    void PostInputEvent(InputEvent event);
    // Events of this frame, readable by services during BeginFrame.
    std::span<const InputEvent> FrameInputEvents() const { return _frameEvents; }

    // One frame: input, fixed steps, Update, routines, LateUpdate, render, end.
    void Frame(float realDeltaSeconds);

    void RequestQuit() { _quitRequested = true; }
    [[nodiscard]] bool QuitRequested() const { return _quitRequested; }
    // Tells the game the app goes to the background (true) or comes back.
    void SetPaused(bool paused);
    // Tells the game the process is about to end in an orderly way.
    void NotifyQuitting();

    Event<bool> ApplicationPause;
    Event<> ApplicationQuit;
    // Raised when --report is written: listeners add their sections to the
    // root object (the game's own state goes under "game").
    Event<nlohmann::ordered_json&> CollectReport;
    // Raised once a newly loaded scene has become the active one.
    Event<const Scene&> SceneActivated;

private:
    template <typename Fn> void ForEachService(Fn&& fn);
    template <typename Fn> void ForEachScene(Fn&& fn);

    Time _time;
    ScreenInfo _screen;
    ServiceRegistry _services;
    SceneManager _scenes;
    std::vector<InputEvent> _pendingEvents;
    std::vector<InputEvent> _frameEvents;
    double _fixedAccumulator = 0.0;
    bool _quitRequested = false;
    bool _paused = false;
    bool _quitNotified = false;
    Runtime* _previous = nullptr;
};

}  // namespace Engine
