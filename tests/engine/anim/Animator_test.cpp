/*
 * Drives an Animator by hand through a small controller built in code, advancing time in chosen
 * steps and checking the state, the pose, the events and the root motion that result. The
 * controller has a parameter-driven pair of states, a triggered one and one that turns the root.
 * The last test samples a single track without any animator, to compare even and eased
 * interpolation. The expected values follow from the clip lengths and keys below, so changing
 * those means working them out again.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "tests/engine/core/TestScene.h"

namespace Brickvale::Testing {
namespace {
using namespace Engine;

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    return c;
}

// Idle <-> Walk on "Speed", Swing on the "Hit" trigger from any state, back to Idle at its end.
std::shared_ptr<AnimatorController> Character() {
    auto idle = Clip("Idle", 1.0f, true);
    auto walk = Clip("Walk", 0.5f, true);
    // Turns the arm evenly from 0 to 90 degrees about x over the clip's half second. The track
    // finds its target by the name "arm".
    walk->tracks.push_back({"arm", false, true, false, false, {{0.0f, {}, {0, 0, 0}, {1, 1, 1}}, {0.5f, {}, {90, 0, 0}, {1, 1, 1}}}});
    auto swing = Clip("Swing", 0.4f, false);
    // The second event sits exactly at the end of the clip, the place where a state change could
    // most easily swallow it.
    swing->events = {{0.2f, "Hit"}, {0.4f, "ResetHit"}};
    auto turn = Clip("Turn", 1.0f, false);
    // Root yaw runs at 90 degrees a second, which the root motion test relies on.
    turn->rootYaw = {{0.0f, 0.0f}, {1.0f, 90.0f}};

    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Speed", ParameterType::Float, 0.0f, false},
                     {"IsSwim", ParameterType::Bool, 0.0f, false},
                     {"Hit", ParameterType::Trigger, 0.0f, false}};
    AnimatorLayer layer;
    layer.defaultState = "Idle";
    layer.states = {
        {"Idle", idle, 1.0f, false, {{"Walk", {{"Speed", ConditionMode::Greater, 0.1f}}, false, 1.0f, 0.1f}}},
        {"Walk", walk, 1.0f, false, {{"Idle", {{"Speed", ConditionMode::Less, 0.1f}}, false, 1.0f, 0.1f}}},
        {"Swing", swing, 1.0f, false, {{"Idle", {}, true, 1.0f, 0.0f}}},
        {"Turn", turn, 1.0f, true, {}},
    };
    // Needs no particular source state, so the trigger interrupts whatever is playing, and with a
    // fade of 0 it does so at once.
    layer.anyState = {{"Swing", {{"Hit", ConditionMode::If, 0.0f}}, false, 1.0f, 0.0f}};
    c->layers.push_back(layer);
    return c;
}

// Members are built in the order declared, so the runtime must come first: the references below
// point at objects its scene owns. The arm is a child of the rig so that the Walk track can reach
// it.
struct AnimatorFixture : ::testing::Test {
    TestRuntime rt;
    GameObject& rig = rt.Scene().CreateObject("rig");
    GameObject& arm = rt.Scene().CreateObject("arm", &rig);
    Animator& animator = rig.AddComponent<Animator>();
    void SetUp() override { animator.SetController(Character()); }
};

TEST_F(AnimatorFixture, FloatParameterDrivesTransitionsAndPose) {
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetFloat("Speed", 1.0f);
    animator.Advance(0.02f);
    // The new state counts as current as soon as the fade towards it begins, not when the fade
    // ends.
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    EXPECT_TRUE(animator.IsInTransition());
    // The fade time counts towards the walk: 0.02 + 0.355 = 0.375 s, which is three quarters of
    // the clip, and three quarters of 90 degrees is 67.5.
    animator.Advance(0.355f);  // fade done; walk at 0.375 of 0.5 s
    EXPECT_NEAR(arm.GetTransform().LocalEulerAngles().x, 67.5f, 0.5f);
    animator.SetFloat("Speed", 0.0f);
    animator.Advance(0.02f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorFixture, TriggerIsConsumedAndClipEventsFireOnceAtTheirTimes) {
    std::vector<std::string> fired;
    animator.AddEventHandler("Hit", [&] { fired.push_back("Hit"); });
    animator.AddEventHandler("ResetHit", [&] { fired.push_back("ResetHit"); });
    animator.SetTrigger("Hit");
    animator.Advance(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Swing");
    // Taking the transition clears the trigger. Left set, it would start the swing again from any
    // state.
    EXPECT_FALSE(animator.IsTriggerSet("Hit"));
    EXPECT_TRUE(fired.empty());
    animator.Advance(0.15f);  // passes 0.2
    EXPECT_EQ(fired, (std::vector<std::string>{"Hit"}));
    // Goes from 0.25 s to well past the clip's 0.4 s in one step. The event at the very end must
    // still fire, and the one at 0.2 must not fire again.
    animator.Advance(0.5f);  // one long frame: reaches the end, then exits to Idle
    EXPECT_EQ(fired, (std::vector<std::string>{"Hit", "ResetHit"}));
    animator.Advance(0.02f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(AnimatorFixture, PlayByShortNameHashResumesAnotherRigsState) {
    Animator& other = rt.Scene().CreateObject("other").AddComponent<Animator>();
    other.SetController(Character());
    animator.SetFloat("Speed", 1.0f);
    animator.Advance(0.1f);
    const std::int32_t hash = animator.GetCurrentStateShortNameHash(0);
    EXPECT_EQ(hash, AnimatorHash("Walk"));
    // The second animator never had Speed set, so only the hash can have brought it to Walk. An
    // unknown hash is refused with false.
    EXPECT_TRUE(other.Play(hash));
    EXPECT_EQ(other.CurrentStateName(), "Walk");
    EXPECT_FALSE(other.Play(AnimatorHash("NoSuchState")));
}

TEST_F(AnimatorFixture, RootMotionTurnsTheObjectOrGoesToTheListener) {
    animator.Play("Turn");
    // Half a second at 90 degrees a second gives 45 degrees, applied to the object because nobody
    // listens yet.
    animator.Advance(0.5f);
    EXPECT_NEAR(rig.GetTransform().EulerAngles().y, 45.0f, 0.1f);
    int moves = 0;
    // With a listener the animator stops turning the object and only offers the step through
    // DeltaRotation: 0.25 s gives 22.5 degrees, while the object stays at 45.
    animator.AnimatorMove.AddListener([&] { ++moves; });
    animator.Advance(0.25f);
    EXPECT_EQ(moves, 1);
    EXPECT_NEAR(rig.GetTransform().EulerAngles().y, 45.0f, 0.1f);  // the listener applies it, not the animator
    EXPECT_NEAR(glm::degrees(glm::angle(animator.DeltaRotation())), 22.5f, 0.1f);
}

// An eased track starts and ends each span slowly and passes its middle at
// half the way; a plain one runs evenly.
TEST(AnimationClipEasing, EasedTracksEaseInAndOutOfEveryKey) {
    AnimationClip clip;
    TransformTrack track{"arm", false, true, false, false, {{0.0f, {}, {0, 0, 0}, {1, 1, 1}}, {1.0f, {}, {80, 0, 0}, {1, 1, 1}}}};
    // The eased column is 80 * (3t^2 - 2t^3). At t = 0.25 that is 80 * 0.15625 = 12.5 against 20
    // for the even track, and at 0.75 it is 67.5 against 60.
    const struct {
        float time, linear, eased;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {0.25f, 20.0f, 12.5f}, {0.5f, 40.0f, 40.0f}, {0.75f, 60.0f, 67.5f}, {1.0f, 80.0f, 80.0f}};
    for (const auto& c : cases) {
        track.eased = false;
        EXPECT_NEAR(clip.Sample(track, c.time).rotation.x, c.linear, 1e-4f) << c.time;
        track.eased = true;
        EXPECT_NEAR(clip.Sample(track, c.time).rotation.x, c.eased, 1e-4f) << c.time;
    }
}

}  // namespace
}  // namespace Brickvale::Testing
