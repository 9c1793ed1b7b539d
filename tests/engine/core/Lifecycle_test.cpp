/*
 * Pins down when the engine calls each component hook, by letting Recorder components write to a
 * shared log and comparing the whole log with the expected order. Most tests run a frame to get
 * Start out of the way, clear the log, then change something and run one more. Frames of zero
 * length are used where a fixed step would only clutter the log. The last two tests cover
 * component look-up and transforms under a parent.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/TestScene.h"

namespace Brickvale::Testing {
namespace {
using Log = std::vector<std::string>;

TEST(Lifecycle, FirstFrameRunsHooksInOrder) {
    Log log;  // outlives the runtime, whose teardown still logs
    TestRuntime rt;
    rt.Scene().CreateObject("a").AddComponent<Recorder>(log, "a");
    // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first
    // frame.
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
    log.clear();
    // 1/50 s frames: exactly one fixed step each.
    rt.Frames(1, 0.02f);
    EXPECT_EQ(log, (Log{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, ComponentOnInactiveObjectWakesWhenActivated) {
    Log log;  // outlives the runtime, whose teardown still logs
    TestRuntime rt;
    auto& parent = rt.Scene().CreateObject("parent");
    auto& child = rt.Scene().CreateObject("child", &parent);
    // Has to come before AddComponent: on an active object Awake would run at once, and there
    // would be nothing left to delay.
    parent.SetActive(false);
    child.AddComponent<Recorder>(log, "c");
    rt.Frames(2);
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    // Only the parent was switched, so this also shows that activation reaches down to the child's
    // components.
    EXPECT_EQ(log, (Log{"c:Awake", "c:OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(log.back(), "c:OnDisable");
}

TEST(Lifecycle, DisabledComponentSkipsUpdatesAndStartWaits) {
    Log log;  // outlives the runtime, whose teardown still logs
    TestRuntime rt;
    auto& rec = rt.Scene().CreateObject("a").AddComponent<Recorder>(log, "a");
    rec.SetEnabled(false);
    // Drops the Awake, OnEnable and OnDisable entries logged so far, so that the three frames
    // start from an empty log.
    log.clear();
    rt.Frames(3);
    EXPECT_TRUE(log.empty());
    rec.SetEnabled(true);
    rt.Frames(1, 0.0f);  // no fixed step
    // Start was held back for the three disabled frames and comes now, after OnEnable and before
    // the first Update.
    EXPECT_EQ(log, (Log{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, EnableAndDisableDuringUpdate) {
    Log log;  // outlives the runtime, whose teardown still logs
    TestRuntime rt;
    auto& a = rt.Scene().CreateObject("a").AddComponent<Recorder>(log, "a");
    auto& b = rt.Scene().CreateObject("b").AddComponent<Recorder>(log, "b");
    rt.Frames(1, 0.0f);
    log.clear();
    // a was created first and updates first, so b is switched off while its own Update is still to
    // come in the same frame.
    a.OnUpdate = [&] { b.SetEnabled(false); };
    rt.Frames(1, 0.0f);
    // b was disabled by a before its own Update ran.
    EXPECT_EQ(log, (Log{"a:Update", "b:OnDisable", "a:LateUpdate"}));
}

TEST(Lifecycle, DestroyDuringUpdateIsDeferredToEndOfFrame) {
    Log log;  // outlives the runtime, whose teardown still logs
    TestRuntime rt;
    auto& parent = rt.Scene().CreateObject("p");
    parent.AddComponent<Recorder>(log, "p");
    rt.Scene().CreateObject("c", &parent).AddComponent<Recorder>(log, "c");
    auto& killer = rt.Scene().CreateObject("k").AddComponent<Recorder>(log, "k");
    rt.Frames(1, 0.0f);
    log.clear();
    // The killer is the last to update, so p and c have already had their Update when the destroy
    // request comes. What they must miss is LateUpdate.
    killer.OnUpdate = [&] {
        rt.Scene().Destroy(parent);
        killer.OnUpdate = nullptr;
    };
    rt.Frames(1, 0.0f);
    // Destroyed objects skip the rest of the frame, then go with their children.
    EXPECT_EQ(log, (Log{"p:Update", "c:Update", "k:Update", "k:LateUpdate", "p:OnDisable", "p:OnDestroy",
                        "c:OnDisable", "c:OnDestroy"}));
    EXPECT_EQ(rt.Scene().Find("p"), nullptr);
    EXPECT_EQ(rt.Scene().Find("c"), nullptr);
    EXPECT_NE(rt.Scene().Find("k"), nullptr);
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    Log log;  // outlives the runtime, whose teardown still logs
    TestRuntime rt;
    auto& maker = rt.Scene().CreateObject("m").AddComponent<Recorder>(log, "m");
    rt.Frames(1, 0.0f);
    maker.OnUpdate = [&] {
        rt.Scene().CreateObject("n").AddComponent<Recorder>(log, "n");
        maker.OnUpdate = nullptr;
    };
    log.clear();
    rt.Frames(1, 0.0f);
    // The new component wakes in the middle of m's Update but gets no Start, Update or LateUpdate
    // in this frame.
    EXPECT_EQ(log, (Log{"m:Update", "n:Awake", "n:OnEnable", "m:LateUpdate"}));
    log.clear();
    rt.Frames(1, 0.0f);
    // n's Start comes before even m's Update: pending Starts run ahead of the updates, not just
    // ahead of the component's own.
    EXPECT_EQ(log, (Log{"n:Start", "m:Update", "n:Update", "m:LateUpdate", "n:LateUpdate"}));
}

TEST(Lifecycle, LookUpOnObjectChildrenAndParents) {
    Log log;  // outlives the runtime, whose teardown still logs
    TestRuntime rt;
    auto& root = rt.Scene().CreateObject("root");
    auto& mid = rt.Scene().CreateObject("mid", &root);
    auto& leaf = rt.Scene().CreateObject("leaf", &mid);
    auto& inLeaf = leaf.AddComponent<Recorder>(log, "leaf");
    auto& inRoot = root.AddComponent<Recorder>(log, "root");
    // The plain look-up stays on the object itself, so mid finds nothing although it has a
    // Recorder both above and below.
    EXPECT_EQ(mid.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), &inLeaf);
    EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &inRoot);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &inRoot);  // its own first
    leaf.SetActive(false);
    // Inactive objects are passed over unless true is given, as in the next line.
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(true), &inLeaf);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
}

TEST(Lifecycle, ReparentingKeepsWorldPosition) {
    TestRuntime rt;
    auto& a = rt.Scene().CreateObject("a");
    auto& b = rt.Scene().CreateObject("b");
    a.GetTransform().SetPosition({10, 0, 0});
    b.GetTransform().SetPosition({1, 2, 3});
    b.SetParent(&a);
    EXPECT_NEAR(b.GetTransform().Position().x, 1.0f, 1e-5f);
    // The world position is kept, so the local one must be 1 - 10 = -9.
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, -9.0f, 1e-5f);
    a.GetTransform().SetPosition({20, 0, 0});
    // From here on the child follows: the parent's 20 plus the local -9 gives 11.
    EXPECT_NEAR(b.GetTransform().Position().x, 11.0f, 1e-5f);
}

}  // namespace
}  // namespace Brickvale::Testing
