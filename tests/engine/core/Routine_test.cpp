/*
 * Checks when routines started on a component run, wait and stop. A routine runs inside
 * StartRoutine up to its first wait and is then resumed by the frames, so the tests count
 * resumptions or measure waits in frames of 1/60 s. Stopping is tried from outside, by
 * deactivating the object, and from within the routine itself.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/TestScene.h"

namespace Brickvale::Testing {
namespace {
using Engine::Routine;

struct Host : Engine::Component {};

// Never ends by itself, so the counter shows how often it was resumed. The reference must stay
// valid for as long as the routine can run.
Routine Count(int& counter) {
    for (;;) {
        ++counter;
        co_await Engine::NextFrame();
    }
}

Routine WaitThenSet(double seconds, bool realtime, bool& done) {
    if (realtime) {
        co_await Engine::WaitRealtime(seconds);
    } else {
        co_await Engine::Wait(seconds);
    }
    done = true;
}

TEST(Routines, RunAtOnceUntilFirstWaitThenOncePerFrame) {
    TestRuntime rt;
    auto& host = rt.Scene().CreateObject("h").AddComponent<Host>();
    int counter = 0;
    host.StartRoutine(Count(counter));
    EXPECT_EQ(counter, 1);
    rt.Frames(3);
    // One run at the start plus one for each of the three frames.
    EXPECT_EQ(counter, 4);
}

TEST(Routines, ScaledWaitStopsWithTimeScaleRealtimeDoesNot) {
    TestRuntime rt;
    auto& host = rt.Scene().CreateObject("h").AddComponent<Host>();
    bool scaled = false, real = false;
    host.StartRoutine(WaitThenSet(1.0, false, scaled));
    host.StartRoutine(WaitThenSet(1.0, true, real));
    rt.Runtime().GetTime().TimeScale = 0.0f;
    // 70 frames of 1/60 s are about 1.17 s of real time, enough for the realtime wait, while
    // scaled time stands still.
    rt.Frames(70);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    rt.Runtime().GetTime().TimeScale = 1.0f;
    // 59 frames make about 0.98 s, just short of the wait. The next two bring it to about 1.02 s,
    // so time spent at scale zero did not count.
    rt.Frames(59);
    EXPECT_FALSE(scaled);
    rt.Frames(2);
    EXPECT_TRUE(scaled);
}

TEST(Routines, StopAllAndStopOne) {
    TestRuntime rt;
    auto& host = rt.Scene().CreateObject("h").AddComponent<Host>();
    int a = 0, b = 0;
    const auto idA = host.StartRoutine(Count(a));
    host.StartRoutine(Count(b));
    host.StopRoutine(idA);
    rt.Frames(2);
    // a keeps the 1 from its start, while b adds two frames to its own.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    host.StopAllRoutines();
    rt.Frames(2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(host.RunningRoutineCount(), 0u);
}

TEST(Routines, StartedWhileComponentDisabledStillRuns) {
    TestRuntime rt;
    auto& host = rt.Scene().CreateObject("h").AddComponent<Host>();
    host.SetEnabled(false);
    bool done = false;
    host.StartRoutine(WaitThenSet(0.1, false, done));
    rt.Frames(10);
    EXPECT_TRUE(done);
}

TEST(Routines, DeactivatingTheObjectStopsThem) {
    TestRuntime rt;
    auto& object = rt.Scene().CreateObject("h");
    auto& host = object.AddComponent<Host>();
    int counter = 0;
    host.StartRoutine(Count(counter));
    // Activating the object again does not bring the routine back, so the counter stays at its
    // first run.
    object.SetActive(false);
    object.SetActive(true);
    rt.Frames(3);
    EXPECT_EQ(counter, 1);
}

TEST(Routines, WaitUntilAndNestedRoutines) {
    TestRuntime rt;
    auto& host = rt.Scene().CreateObject("h").AddComponent<Host>();
    bool gate = false;
    std::vector<int> steps;
    // What the routine needs comes in as parameters, which are kept in the coroutine frame.
    // Captures live in the lambda object instead, so that object would have to outlive the
    // routine.
    auto inner = [](std::vector<int>& s) -> Routine {
        s.push_back(2);
        co_await Engine::NextFrame();
        s.push_back(3);
    };
    auto outer = [&inner](bool& g, std::vector<int>& s) -> Routine {
        s.push_back(1);
        // The inner routine starts at once and runs to its own first wait, so 2 is there before
        // any frame. When it ends, the outer one goes on in the same frame, giving 3 and 4
        // together.
        co_await inner(s);
        s.push_back(4);
        co_await Engine::WaitUntil([&g] { return g; });
        s.push_back(5);
    };
    host.StartRoutine(outer(gate, steps));
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    rt.Frames(1);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    rt.Frames(5);
    EXPECT_EQ(steps.size(), 4u);
    gate = true;
    rt.Frames(1);
    EXPECT_EQ(steps.back(), 5);
}

TEST(Routines, EndOfPhysicsStepResumesInTheFixedStep) {
    TestRuntime rt;
    auto& host = rt.Scene().CreateObject("h").AddComponent<Host>();
    std::vector<bool> inFixed;
    auto routine = [](Engine::Runtime& r, std::vector<bool>& seen) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await Engine::EndOfPhysicsStep();
            seen.push_back(r.GetTime().InFixedStep);
        }
    };
    host.StartRoutine(routine(rt.Runtime(), inFixed));
    rt.Frames(1, 0.06f);  // three fixed steps of 0.02 s
    EXPECT_EQ(inFixed, (std::vector<bool>{true, true, true}));
}

TEST(Routines, ARoutineMayStopItself) {
    TestRuntime rt;
    auto& host = rt.Scene().CreateObject("h").AddComponent<Host>();
    int runs = 0;
    // Passed by reference because StartRoutine returns the id only after the routine has run to
    // its first wait. By the time the routine reads it, the id is set.
    Engine::RoutineId id = 0;
    auto routine = [](Host& h, Engine::RoutineId& self, int& n) -> Routine {
        for (;;) {
            co_await Engine::NextFrame();
            ++n;
            h.StopRoutine(self);
        }
    };
    id = host.StartRoutine(routine(host, id, runs));
    rt.Frames(4);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(host.IsRoutineRunning(id));
}

}  // namespace
}  // namespace Brickvale::Testing
