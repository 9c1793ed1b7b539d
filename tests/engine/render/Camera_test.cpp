/*
 * Checks the camera's projection maths without a window or GPU: world to viewport and screen,
 * screen back to world and rays, and box culling against the frustum. Each test starts from one
 * level camera and changes only what it needs. Expected values come from the tangent of half the
 * vertical field of view, or from projecting a result back to where it started.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"

namespace Engine {
namespace {

// Rotation keeps its default, which looks along +z. The size of 1280 x 720 gives the 16:9 aspect
// that the expected values rely on.
CameraView LevelView() {
    CameraView v;
    v.Position = {10.0f, 5.0f, -3.0f};
    v.FieldOfView = 60.0f;
    v.PixelWidth = 1280;
    v.PixelHeight = 720;
    return v;
}

TEST(CameraProjection, WorldToViewportAndScreen) {
    const CameraView view = LevelView();
    // Half of the 60 degree vertical field of view. At depth 10 the top edge lies 10 * 0.577 =
    // 5.77 up and the side edges 5.77 * 16 / 9 = 10.26 across.
    const float tanHalf = std::tan(glm::radians(30.0f));
    struct Case {
        glm::vec3 Offset;  // from the camera, which looks along +z
        glm::vec3 Viewport;
    };
    const Case cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10.0f}},
        {{0, 10 * tanHalf, 10}, {0.5f, 1.0f, 10.0f}},                 // top edge
        {{-10 * tanHalf * 16.0f / 9.0f, 0, 10}, {0.0f, 0.5f, 10.0f}},  // left edge
        {{5, 0, 20}, {0.5f + 0.5f * 5.0f / (20 * tanHalf * 16.0f / 9.0f), 0.5f, 20.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 v = view.WorldToViewportPoint(view.Position + c.Offset);
        EXPECT_NEAR(v.x, c.Viewport.x, 1e-4f);
        EXPECT_NEAR(v.y, c.Viewport.y, 1e-4f);
        EXPECT_NEAR(v.z, c.Viewport.z, 1e-4f);
        const glm::vec3 s = view.WorldToScreenPoint(view.Position + c.Offset);
        EXPECT_NEAR(s.x, c.Viewport.x * 1280.0f, 0.05f);
        EXPECT_NEAR(s.y, (1.0f - c.Viewport.y) * 720.0f, 0.05f) << "screen rows run down from the top";
    }
}

TEST(CameraProjection, BehindTheCameraAndOutsideTheViewport) {
    CameraView view = LevelView();
    view.Rotation = QuatFromEulerDegrees({0.0f, 90.0f, 0.0f});  // facing +x
    const glm::vec3 ahead = view.Position + glm::vec3(8, 0, 0);
    const glm::vec3 behind = view.Position + glm::vec3(-8, 0, 0);
    // Facing +x puts +z on the left. At depth 8 the view reaches only about 8.2 to each side, so
    // 30 is well outside.
    const glm::vec3 farLeft = view.Position + glm::vec3(8, 0, 30);
    EXPECT_FALSE(view.IsBehind(ahead));
    EXPECT_TRUE(view.IsBehind(behind));
    EXPECT_TRUE(CameraView::IsInsideViewport(view.WorldToViewportPoint(ahead)));
    EXPECT_FALSE(CameraView::IsInsideViewport(view.WorldToViewportPoint(behind)));
    EXPECT_FALSE(CameraView::IsInsideViewport(view.WorldToViewportPoint(farLeft)));
    // A point behind keeps its side instead of mirroring into the view.
    const glm::vec3 behindRight = view.Position + glm::vec3(-8, 0, -4);
    EXPECT_GT(view.WorldToViewportPoint(behindRight).x, 0.5f);
    EXPECT_LT(view.WorldToViewportPoint(behindRight).z, 0.0f);
}

TEST(CameraProjection, RaysThroughScreenPoints) {
    CameraView view = LevelView();
    view.Rotation = QuatFromEulerDegrees({20.0f, 35.0f, 0.0f});
    const Ray centre = view.ScreenPointToRay({640.0f, 360.0f});
    EXPECT_NEAR(glm::dot(centre.Direction, view.Forward()), 1.0f, 1e-5f);
    // Rays start on the near plane, not at the camera; through the centre that is exactly the near
    // distance away.
    EXPECT_NEAR(glm::length(centre.Origin - view.Position), view.NearClip, 1e-4f);
    EXPECT_LT(view.Forward().y, 0.0f) << "a positive pitch looks down";

    // Any screen point's ray passes through the world points that project onto it.
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(1280, 720), glm::vec2(200, 600), glm::vec2(1000, 50)}) {
        const Ray ray = view.ScreenPointToRay(p);
        // The 37 is arbitrary: every point along the ray must land on the same pixel.
        const glm::vec3 s = view.WorldToScreenPoint(ray.At(37.0f));
        EXPECT_NEAR(s.x, p.x, 0.05f);
        EXPECT_NEAR(s.y, p.y, 0.05f);
        // The third component is the depth in front of the camera, and projecting back must return
        // it.
        const glm::vec3 back = view.ScreenToWorldPoint({p.x, p.y, 12.0f});
        EXPECT_NEAR(view.WorldToScreenPoint(back).z, 12.0f, 1e-3f);
    }
}

TEST(CameraProjection, FrustumKeepsWhatIsInViewAndCullsTheRest) {
    CameraView view = LevelView();
    view.FarClip = 200.0f;
    const Frustum f = view.ViewFrustum();
    const glm::vec3 p = view.Position;
    struct Case {
        glm::vec3 Min, Max;
        bool Visible;
    };
    // The last box starts 17 to the right at depth 20, where the edge is at about 20.5, so it is
    // partly in view. The box around the camera must count as visible although half of it lies
    // behind.
    const Case cases[] = {
        {p + glm::vec3(-1, -1, 10), p + glm::vec3(1, 1, 12), true},
        {p + glm::vec3(-1, -1, -12), p + glm::vec3(1, 1, -10), false},   // behind
        {p + glm::vec3(-1, -1, 250), p + glm::vec3(1, 1, 260), false},   // past the far plane
        {p + glm::vec3(100, -1, 10), p + glm::vec3(110, 1, 12), false},  // far to the right
        {p + glm::vec3(-5, -5, -5), p + glm::vec3(5, 5, 5), true},       // around the camera
        {p + glm::vec3(17, -1, 20), p + glm::vec3(40, 1, 22), true},     // straddles the right edge
    };
    for (const Case& c : cases) EXPECT_EQ(f.IntersectsBox(c.Min, c.Max), c.Visible) << c.Min.x << "," << c.Min.z;
}

}  // namespace
}  // namespace Engine
