#pragma once
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"

namespace Engine {

// A resumable routine: a C++20 coroutine stepped once per frame by the engine.
//   Routine Fade() { co_await Wait(0.5f); ... co_await NextFrame(); ... }
// Start it with Component::StartRoutine. A routine may co_await another
// Routine, which then runs to its end before the outer one goes on.
class Routine {
public:
    enum class WaitKind { None, NextFrame, Scaled, Realtime, EndOfPhysicsStep, Until };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double deadline = 0.0;
        std::function<bool()> until;
        const Time* clock = nullptr;
        Coro::coroutine_handle<promise_type> child;  // owned while awaited
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Coro::coroutine_handle<promise_type>::from_promise(*this)); }
        Coro::suspend_always initial_suspend() noexcept { return {}; }
        Coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = Coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool Valid() const { return static_cast<bool>(_handle); }
    [[nodiscard]] bool Done() const { return !_handle || _handle.done(); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Runs the routine up to its first wait, with the given clock.
    void Begin(const Time* clock);

    enum class Phase { Frame, EndOfPhysicsStep };
    // Steps the routine for one phase of the frame; true once it has finished.
    bool Step(Phase phase);

    // Nested await: the inner routine runs at once until its first wait.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle outer);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    static bool StepHandle(Handle h, Phase phase);
    static void ResumeChecked(Handle h);

    Handle _handle;
};

namespace Detail {
struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace Detail

// Wait in scaled time (stops while TimeScale is 0).
inline Detail::WaitAwaiter Wait(double seconds) { return {Routine::WaitKind::Scaled, seconds, {}}; }
// Wait in real time.
inline Detail::WaitAwaiter WaitRealtime(double seconds) { return {Routine::WaitKind::Realtime, seconds, {}}; }
inline Detail::WaitAwaiter NextFrame() { return {Routine::WaitKind::NextFrame, 0.0, {}}; }
inline Detail::WaitAwaiter EndOfPhysicsStep() { return {Routine::WaitKind::EndOfPhysicsStep, 0.0, {}}; }
// Checked once per frame from the next frame on.
inline Detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {Routine::WaitKind::Until, 0.0, std::move(condition)};
}

}  // namespace Engine
