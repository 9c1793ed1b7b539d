/*
 * Drives coroutines by polling: a wait stores its kind and deadline in the promise, and StepHandle
 * resumes the coroutine once the matching phase finds it ready. Nested awaits form a chain through
 * promise.child, and only the innermost routine is tested. Begin must supply the clock first, as
 * nested routines inherit it from the outer one.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"

namespace Engine {

void Routine::ResumeChecked(Handle h) {
    h.resume();
    // An exception leaves the coroutine done, so it is logged here and goes no further; an outer
    // routine carries on as if the inner one had ended.
    if (h.done() && h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::error("Routine stopped by an exception: {}", e.what());
        } catch (...) {
            Log::error("Routine stopped by an unknown exception");
        }
        h.promise().error = nullptr;
    }
}

void Routine::Begin(const Time* clock) {
    if (!_handle) return;
    _handle.promise().clock = clock;
    ResumeChecked(_handle);
}

bool Routine::Step(Phase phase) { return !_handle || StepHandle(_handle, phase); }

bool Routine::StepHandle(Handle h, Phase phase) {
    if (h.done()) return true;
    auto& p = h.promise();
    if (p.child) {
        if (!StepHandle(p.child, phase)) return false;
        // The finished child is freed and unlinked before the outer routine resumes, because that
        // may await another routine and store a new child.
        p.child.destroy();
        p.child = {};
        ResumeChecked(h);
        return h.done();
    }
    bool ready = false;
    switch (p.waitKind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            ready = phase == Phase::Frame;
            break;
        case WaitKind::Scaled:
            // Without a clock a timed wait is over at the next Frame phase.
            ready = phase == Phase::Frame && (!p.clock || p.clock->TimeSinceStart >= p.deadline);
            break;
        case WaitKind::Realtime:
            ready = phase == Phase::Frame && (!p.clock || p.clock->RealtimeSinceStart >= p.deadline);
            break;
        case WaitKind::EndOfPhysicsStep:
            ready = phase == Phase::EndOfPhysicsStep;
            break;
        case WaitKind::Until:
            ready = phase == Phase::Frame && (!p.until || p.until());
            break;
    }
    if (!ready) return false;
    // Cleared before resuming, since the body may set its next wait during the call.
    p.waitKind = WaitKind::None;
    p.until = nullptr;
    ResumeChecked(h);
    return h.done();
}

bool Routine::await_suspend(Handle outer) {
    if (!_handle) return false;
    // The temporary Routine gives up ownership here; from now on the handle is destroyed below or
    // through the outer promise.
    Handle inner = Release();
    inner.promise().clock = outer.promise().clock;
    ResumeChecked(inner);
    if (inner.done()) {
        inner.destroy();
        return false;  // finished at once: the outer routine goes on
    }
    outer.promise().child = inner;
    return true;
}

void Detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.waitKind = kind;
    p.until = std::move(until);
    if (!p.clock) return;
    // Wait(0.5) at time 2.0 sets the deadline to 2.5, and the first Frame step at or past it
    // resumes.
    if (kind == Routine::WaitKind::Scaled) p.deadline = p.clock->TimeSinceStart + seconds;
    if (kind == Routine::WaitKind::Realtime) p.deadline = p.clock->RealtimeSinceStart + seconds;
}

}  // namespace Engine
