/*
 * Checks animations over game time: tweens that change an object's scale, position, rotation or a
 * plain value, and the curves that shape them. A tween is started through Tweener::Get(), advances
 * as the harness steps the game, and calls its completion handler at the end. Cancelling it or
 * destroying its object stops it without that call. Easing functions and animation curves are also
 * evaluated directly, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "engine/ui/Tween.h"
#include "tests/engine/ui/UITestScene.h"

namespace Engine::Testing {
namespace {

TEST(Tweens, ScaleReachesItsTargetAndCompletesOnce) {
    UITestScene ui;
    GameObject& box = ui.Rect("Box", {100, 100}, {50, 50}).GetGameObject();
    int done = 0;
    Tweener::Get().Scale(box, glm::vec3(2.0f), 0.5f).SetOnComplete([&] { ++done; });
    ui.game.Seconds(0.25f);
    // Half of the 0.5 s has passed, so a scale going from 1 to 2 should be near 1.5; the bounds
    // leave room for the easing and for whole frames.
    const float midway = box.GetTransform().LocalScale().x;
    EXPECT_GT(midway, 1.3f);
    EXPECT_LT(midway, 1.7f);
    ui.game.Seconds(0.3f);
    // Exact equality holds only if the last step sets the target itself instead of stopping at the
    // nearest frame.
    EXPECT_EQ(box.GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(done, 1);
    ui.game.Frames(5);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tweener::Get().IsTweening(box));
}

TEST(Tweens, CancelStopsEveryTweenOfTheObjectWithoutCompleting) {
    UITestScene ui;
    RectTransform& rect = ui.Rect("Box", {100, 100}, {50, 50});
    GameObject& box = rect.GetGameObject();
    GameObject& other = ui.Rect("Other", {300, 100}, {50, 50}).GetGameObject();
    int done = 0;
    Tweener& tweens = Tweener::Get();
    tweens.Scale(box, glm::vec3(3.0f), 1.0f).SetOnComplete([&] { ++done; });
    tweens.MoveAnchored(box, rect.AnchoredPosition + glm::vec2(200, 0), 1.0f).SetOnComplete([&] { ++done; });
    tweens.Rotate(other, {0, 0, 90}, 0.5f).SetOnComplete([&] { ++done; });
    ui.game.Seconds(0.2f);
    // Both tweens of box are still running at 0.2 s of 1 s. Cancel works per object, so the
    // rotation of other carries on and accounts for the single completion.
    tweens.Cancel(box);
    const glm::vec3 frozenScale = box.GetTransform().LocalScale();
    const glm::vec2 frozenPosition = rect.AnchoredPosition;
    // Long enough for both cancelled tweens to have finished had they gone on.
    ui.game.Seconds(1.0f);
    EXPECT_EQ(box.GetTransform().LocalScale(), frozenScale);
    EXPECT_EQ(rect.AnchoredPosition, frozenPosition);
    EXPECT_EQ(done, 1);  // only the other object's rotation finished
    EXPECT_NEAR(other.GetTransform().LocalEulerAngles().z, 90.0f, 0.01f);
}

// An easing function sampled at one point between 0 and 1, with inclusive bounds for the result.
struct EaseCase {
    Ease ease;
    float at;
    float low, high;
};

TEST(Tweens, EasingCurvesHaveTheirShapes) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f, 0.5f, 0.5f},
        {Ease::InBack, 0.2f, -0.1f, -0.01f},  // pulls back before it goes
        {Ease::OutBack, 0.7f, 1.01f, 1.2f},   // overshoots before it settles
        {Ease::OutQuad, 0.5f, 0.74f, 0.76f},
    };
    // Linear has equal bounds, so it must give exactly 0.5. OutQuad at 0.5 is 1 - 0.5² = 0.75.
    // Every curve must also start at 0 and end at 1, even those that leave that range on the way.
    for (const EaseCase& c : cases) {
        const float v = ApplyEase(c.ease, c.at);
        EXPECT_GE(v, c.low) << static_cast<int>(c.ease);
        EXPECT_LE(v, c.high) << static_cast<int>(c.ease);
        EXPECT_NEAR(ApplyEase(c.ease, 1.0f), 1.0f, 1e-5f);
        EXPECT_NEAR(ApplyEase(c.ease, 0.0f), 0.0f, 1e-5f);
    }
}

TEST(Tweens, DelayWaitsAndCurveFromContentDrivesTheValue) {
    UITestScene ui;
    GameObject& box = ui.Rect("Box", {100, 100}, {50, 50}).GetGameObject();
    const auto curve = LoadCurve(ContentFolder() / "ui" / "curves.json", "ButtonScale");
    ASSERT_TRUE(curve.has_value());
    std::vector<float> values;
    // The delay of 0.25 s plus 0.5 s of running ends at 0.75 s. The callback must stay silent
    // during the first 0.2 s, and by 0.9 s the last value must be the target.
    Tweener::Get().Value(box, 0.0f, 10.0f, 0.5f, [&](float v) { values.push_back(v); }).SetDelay(0.25f).SetCurve(*curve);
    ui.game.Seconds(0.2f);
    EXPECT_TRUE(values.empty());
    ui.game.Seconds(0.7f);
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.back(), 10.0f);
    // A missing curve name and a missing file both give an empty optional, not an exception.
    EXPECT_FALSE(LoadCurve(ContentFolder() / "ui" / "curves.json", "NoSuchCurve").has_value());
    EXPECT_FALSE(LoadCurve(ContentFolder() / "ui" / "missing.json", "ButtonScale").has_value());
}

TEST(Tweens, DestroyingTheObjectDropsItsTweens) {
    UITestScene ui;
    GameObject& box = ui.Rect("Box", {100, 100}, {50, 50}).GetGameObject();
    int done = 0;
    Tweener::Get().Scale(box, glm::vec3(2.0f), 0.5f).SetOnComplete([&] { ++done; });
    ui.game.Frames(2);
    // Destroyed after two frames, long before the tween's 0.5 s are up. The second that follows
    // would reveal a tween still writing to the dead object or completing.
    ui.game.Scene().Destroy(box);
    ui.game.Seconds(1.0f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tweener::Get().ActiveCount(), 0u);
}

TEST(AnimationCurves, HermiteKeysInterpolateAndClampAtTheEnds) {
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    // The line rises by 2 per unit of time, so time 1 gives 2; before the first key and after the
    // last, the end values hold.
    EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(3.0f), 4.0f);
    const AnimationCurve flat({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 2.0f);  // smoothstep middle
    // With flat tangents the curve starts slowly: at 0.1 it is 1 + 2 × 0.028 = 1.056, where a
    // straight line would already be at 1.2.
    EXPECT_LT(flat.Evaluate(0.1f), 1.1f);
}

}  // namespace
}  // namespace Engine::Testing
