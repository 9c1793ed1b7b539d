/*
 * Owns the scenes, services and clock, and runs each frame in a fixed order. Frame takes in the
 * input, runs as many fixed steps as the accumulated time allows, then does the updates, routines
 * and rendering, and last the destruction and scene loads. The ForEach helpers visit runtime-wide
 * services before the active scene's, and the persistent scene before the active one.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace Engine {
namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime() : _scenes(*this) {
    // Runtimes nest: the newest is current, and its destructor brings back the one before it.
    _previous = g_current;
    g_current = this;
}

Runtime::~Runtime() {
    // Scenes go first, so the runtime's services still exist while objects are torn down.
    _scenes.UnloadAll();
    _services.Clear();
    if (g_current == this) g_current = _previous;
}

Runtime* Runtime::Current() { return g_current; }

void Runtime::PostInputEvent(InputEvent event) { _pendingEvents.push_back(std::move(event)); }

template <typename Fn>
void Runtime::ForEachService(Fn&& fn) {
    _services.ForEach(fn);
    ActiveScene().Services().ForEach(fn);
}

template <typename Fn>
void Runtime::ForEachScene(Fn&& fn) {
    fn(_scenes.PersistentScene());
    fn(_scenes.ActiveScene());
}

void Runtime::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    ApplicationPause.Invoke(paused);
}

void Runtime::NotifyQuitting() {
    if (_quitNotified) return;
    _quitNotified = true;
    ApplicationQuit.Invoke();
}

void Runtime::Frame(float realDeltaSeconds) {
    realDeltaSeconds = std::max(0.0f, realDeltaSeconds);
    _time.UnscaledDeltaTime = realDeltaSeconds;
    _time.RealtimeSinceStart += realDeltaSeconds;
    // A long stall is cut before scaling: 0.3 s with a maximum of 0.1 and a TimeScale of 0.5 gives
    // 0.05. A negative scale counts as 0.
    const float scaled = std::min(realDeltaSeconds, _time.MaximumDeltaTime) * std::max(0.0f, _time.TimeScale);

    _frameEvents = std::move(_pendingEvents);
    // A moved-from vector has no guaranteed content. Events posted from here on wait for the next
    // frame.
    _pendingEvents.clear();
    for (const InputEvent& e : _frameEvents) {
        if (e.type == InputEvent::Type::Resize && e.width > 0 && e.height > 0) {
            _screen.Width = e.width;
            _screen.Height = e.height;
        } else if (e.type == InputEvent::Type::Quit) {
            _quitRequested = true;
        }
    }
    ForEachService([](Service& s) { s.BeginFrame(); });
    // Services have only BeginFrame to read the frame's events; later phases find the list empty.
    _frameEvents.clear();

    // Fixed steps run with the fixed delta as the frame delta.
    _fixedAccumulator += scaled;
    const double fixed = _time.FixedDeltaTime;
    // With a step of 0.02, 0.05 s runs two steps and leaves 0.01 for the next frame. The tolerance
    // stops rounding from delaying a due step, and a step of 0 or less runs none.
    while (fixed > 0 && _fixedAccumulator + 1e-9 >= fixed) {
        _fixedAccumulator -= fixed;
        _time.InFixedStep = true;
        _time.DeltaTime = _time.FixedDeltaTime;
        _time.FixedTime += fixed;
        ForEachScene([](Scene& s) { s.RunStarts(); });
        ForEachScene([](Scene& s) { s.RunFixedUpdate(); });
        ForEachService([&](Service& s) { s.PhysicsStep(_time.FixedDeltaTime); });
        ForEachService([&](Service& s) { s.AfterPhysicsStep(_time.FixedDeltaTime); });
        ForEachScene([](Scene& s) { s.StepRoutines(Routine::Phase::EndOfPhysicsStep); });
        _time.InFixedStep = false;
    }

    _time.DeltaTime = scaled;
    // Advances after the fixed steps, which still see the previous frame's time, and before the
    // routines test their deadlines.
    _time.TimeSinceStart += scaled;
    ForEachScene([](Scene& s) { s.RunStarts(); });
    ForEachScene([](Scene& s) { s.RunUpdate(); });
    ForEachService([](Service& s) { s.AfterUpdate(); });
    ForEachScene([](Scene& s) { s.StepRoutines(Routine::Phase::Frame); });
    ForEachScene([](Scene& s) { s.RunLateUpdate(); });
    ForEachService([](Service& s) { s.AfterLateUpdate(); });
    ForEachService([](Service& s) { s.Render(); });
    ForEachService([](Service& s) { s.EndFrame(); });

    // Destroyed objects are freed only after rendering and EndFrame, so pointers to them hold
    // through the phases above.
    ForEachScene([](Scene& s) { s.FlushDestroyed(); });
    _scenes.ProcessPendingLoads();
    ++_time.FrameCount;
}

}  // namespace Engine
