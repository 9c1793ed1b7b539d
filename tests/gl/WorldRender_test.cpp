/*
 * Checks the renderer's world drawing and screen effects on a small fixed landscape. Most tests
 * follow one path: change _grid and call Upload, or hand settings to _renderer, then call
 * RenderFrames and read pixels. A grid change needs Upload before it can show, and a
 * before-picture has to be sampled before the next frame replaces it. Limits are loose sums of
 * channel differences, which leaves room for shading, rounding and the waving of plants and water.
 */
#include <gtest/gtest.h>

#include "tests/gl/RenderFixture.h"

namespace Engine::Testing {
namespace {

// Wants a blue that is bright as well as dominant, so dark bluish shadows do not pass for sky.
bool IsSkyBlue(Pixel p) { return p.b > 150 && p.b > p.r + 20; }
// Green must lead both other channels by more than 10, so greys fail at any brightness.
bool IsGreen(Pixel p) { return p.g > p.r + 10 && p.g > p.b + 10; }

TEST_F(RenderFixture, LandscapeShowsSkyAboveAndGrassBelowTheHorizon) {
    BuildLandscape();
    Upload();
    RenderFrames(2);
    SaveForInspection("landscape");

    EXPECT_TRUE(IsSkyBlue(At(kWidth / 2, 2))) << "top of the frame";
    EXPECT_TRUE(IsSkyBlue(At(10, 10)));
    // A grass top a few metres ahead, beside the pond.
    const Pixel grass = AtWorld({-1.5f, 4.0f, 6.5f});
    EXPECT_TRUE(IsGreen(grass)) << grass.r << "," << grass.g << "," << grass.b;
    EXPECT_GT(_renderer->LastFrameStats().ChunksDrawn, 0);
    // A lower limit that shows the landscape's meshes were really drawn, besides the two colours
    // sampled above.
    EXPECT_GT(_renderer->LastFrameStats().Triangles, 1000u);
}

TEST_F(RenderFixture, WaterIsTranslucentOverItsBed) {
    BuildLandscape();
    Upload();
    RenderFrames();
    const glm::vec3 surface{6.5f, 3.9f, 9.0f};  // the near half: the bed, not the far bank, lies below
    const Pixel overSand = AtWorld(surface);
    EXPECT_GT(overSand.b, overSand.r) << "water reads blue";

    // Changes the bed at y = 2 and leaves the water above it alone, so any difference at the same
    // point has come through the water.
    _grid.Fill({3, 2, 8}, {9, 2, 14}, Stone);
    Upload();
    RenderFrames();
    const Pixel overStone = AtWorld(surface);

    // A lighter bed shows through brighter.
    EXPECT_GT(overSand.DistanceTo(overStone), 30);
    EXPECT_GT(overSand.r + overSand.g, overStone.r + overStone.g);
}

TEST_F(RenderFixture, FogTakesTheFarGroundTowardsTheFogColour) {
    BuildLandscape();
    // A far wall facing the camera, so the sampled pixel has one distance.
    BlockLook wall;
    wall.Layers = *_atlas.Find("Grass");
    // Puts the layer of index 2, the grass top, on all faces, so the side facing the camera is
    // green as the check on farClear needs.
    wall.Layers.fill(wall.Layers[2]);
    _grid.Fill({-20, 4, 130}, {20, 14, 130}, _grid.AddLook(wall));
    Upload();
    // On the wall's near face at z = 130, about halfway up its rows 4 to 14.
    const glm::vec3 far{0.5f, 9.0f, 130.0f};
    const glm::vec3 near{-1.5f, 4.0f, 6.5f};
    // Full fog at 140, with a fall-off of 0.2, so the fog begins at 28.
    FogSettings fog = FogSettings::FromFallOff(140.0f, 0.2f);
    fog.Color = {0.8f, 0.85f, 0.9f};
    _renderer->SetFog(fog);
    RenderFrames();
    const Pixel farFogged = AtWorld(far), nearFogged = AtWorld(near);
    const glm::vec3 toFar = far - _view.Position;
    // Amount takes the squared distance, hence the dot product. At a distance of 130 the share is
    // (16900 - 784) / (19600 - 784), about 0.86.
    const float amount = fog.Amount(glm::dot(toFar, toFar));

    // The same view without fog gives the clear colours that the expected mix starts from.
    fog.Enabled = false;
    _renderer->SetFog(fog);
    RenderFrames();
    const Pixel farClear = AtWorld(far), nearClear = AtWorld(near);

    const Pixel fogColor = PixelOf(fog.Color);
    // The fog share is (dist² − f²) / (d² − f²) with f = fall-off × d.
    ASSERT_GT(amount, 0.8f);
    // A straight mix of byte values: clear 60 and fog 204 at a share of 0.85 give 182.
    const auto mixed = [&](int clear, int fogged) {
        return static_cast<int>(static_cast<float>(clear) + (static_cast<float>(fogged - clear)) * amount);
    };
    const Pixel expected{mixed(farClear.r, fogColor.r), mixed(farClear.g, fogColor.g), mixed(farClear.b, fogColor.b)};
    EXPECT_LT(farFogged.DistanceTo(expected), 15) << "far ground mixed into the fog by its share";
    EXPECT_LT(farFogged.DistanceTo(fogColor), farClear.DistanceTo(fogColor) / 3);
    EXPECT_TRUE(IsGreen(farClear));
    EXPECT_LT(nearFogged.DistanceTo(nearClear), 20) << "the near ground keeps its colour";
}

TEST_F(RenderFixture, OutlineVoxelIsAGhostOfTheBlock) {
    BuildLandscape();
    // The cell hangs in the air above the ground at y = 4, so the first picture shows what lies
    // behind it.
    const glm::ivec3 cell{-2, 9, 12};
    const glm::vec3 centre = glm::vec3(cell) + 0.5f;
    Upload();
    RenderFrames();
    const Pixel background = AtWorld(centre);

    _grid.Set(cell, StoneOutline);
    Upload();
    RenderFrames();
    SaveForInspection("outline");
    const Pixel ghost = AtWorld(centre);

    BlockLook solid;
    solid.Layers = *_atlas.Find("Bricks");
    const int bricks = _grid.AddLook(solid);
    // The same cell now holds an ordinary block, so the three samples differ in nothing but what
    // fills it.
    _grid.Set(cell, bricks);
    Upload();
    RenderFrames();
    const Pixel block = AtWorld(centre);

    EXPECT_GT(ghost.DistanceTo(background), 20) << "the ghost is visible";
    EXPECT_GT(ghost.DistanceTo(block), 20) << "and not solid";
    // Its rim stands out brighter than its body.
    const glm::vec3 s0 = ScreenOf(glm::vec3(cell) + glm::vec3(0.5f, 0.5f, 0.0f));
    const glm::vec3 edge = ScreenOf(glm::vec3(cell) + glm::vec3(0.02f, 0.5f, 0.0f));
    // The brick is still in the cell, so the ghost has to be put back and uploaded before its rim
    // is measured.
    _grid.Set(cell, StoneOutline);
    Upload();
    RenderFrames();
    const Pixel body = At(static_cast<int>(s0.x), static_cast<int>(s0.y));
    // One pixel to the right steps from the outline into the cell, onto the bright rim.
    const Pixel rim = At(static_cast<int>(edge.x) + 1, static_cast<int>(edge.y));
    EXPECT_GT(rim.r + rim.g + rim.b, body.r + body.g + body.b + 40);
}

TEST_F(RenderFixture, HighlightBoxAndCrosshairDrawOverTheWorld) {
    BuildLandscape();
    _grid.Set({0, 4, 8}, Stone);  // the targeted block
    Upload();
    // The middle of the block's top edge on the camera's side.
    const glm::vec3 topEdge{0.5f, 5.0f, 8.0f};
    RenderFrames();
    const Pixel before = AtWorld(topEdge);
    const glm::vec3 centre = ScreenOf(topEdge);

    BoxHighlight box;
    box.Center = {0.5f, 4.5f, 8.5f};
    box.Color = {1.0f, 1.0f, 1.0f, 1.0f};
    box.EdgeWidth = 10.0f;
    CrosshairStyle cross;
    cross.ScreenPosition = {100.0f, 200.0f};
    cross.Color = {1.0f, 0.1f, 0.1f, 1.0f};
    _renderer->DrawBoxHighlight(box);
    _renderer->DrawCrosshair(cross);
    RenderFrames();
    SaveForInspection("highlight");
    // Two pixels further down falls within the edge band of width 10, off the outline of the
    // block.
    const Pixel edge = At(static_cast<int>(centre.x), static_cast<int>(centre.y) + 2);
    EXPECT_TRUE(edge.r > 220 && edge.g > 220 && edge.b > 220) << edge.r << "," << edge.g << "," << edge.b;
    EXPECT_GT(edge.DistanceTo(before), 100);
    const Pixel mid = At(100, 200);
    // The style's 0.1 is about 26 in bytes, well below 60.
    EXPECT_TRUE(mid.r > 200 && mid.g < 60 && mid.b < 60) << "the crosshair in its colour";

    // Markers last one frame: the next frame without them shows the ground again.
    RenderFrames();
    EXPECT_LT(AtWorld(topEdge).DistanceTo(before), 30);
}

// A swimmer's eye is inside the water cell the aim finds: a box round the
// eye would lay its edges across the whole view, so it is left out.
TEST_F(RenderFixture, AHighlightBoxRoundTheEyeIsLeftOut) {
    BuildLandscape();
    Upload();
    RenderFrames();
    const std::vector<std::uint8_t> plain = _pixels;
    BoxHighlight box;
    // Rounding down and adding a half gives the centre of the cell the eye is in: an eye at {0.3,
    // 7.6, -2.2} gives {0.5, 7.5, -2.5}.
    box.Center = glm::floor(_view.Position) + glm::vec3(0.5f);
    box.Color = {1.0f, 1.0f, 1.0f, 1.0f};
    box.EdgeWidth = 10.0f;
    // The test means nothing unless the box really holds the eye, so this is checked first.
    ASSERT_TRUE(box.Surrounds(_view.Position, 0.0f));
    _renderer->DrawBoxHighlight(box);
    RenderFrames();
    int changed = 0;
    for (std::size_t i = 0; i + 3 < _pixels.size(); i += 4)
        changed += std::abs(_pixels[i] - plain[i]) + std::abs(_pixels[i + 1] - plain[i + 1]) +
                       std::abs(_pixels[i + 2] - plain[i + 2]) > 40;
    // At most 647 of 129600 pixels may change, enough for moving plants and water but not for
    // edges across the view.
    EXPECT_LT(changed, kWidth * kHeight / 200) << "of " << kWidth * kHeight << " pixels";
    EXPECT_EQ(_renderer->LastFrameStats().HighlightBoxes, 1) << "still asked for, just not drawn";
}

TEST_F(RenderFixture, InvertingCrosshairShowsTheInverseOfTheSky) {
    RenderFrames();
    // No landscape is built here, so the pixel in the middle is plain sky and stays the same in
    // the next frame.
    const Pixel sky = At(kWidth / 2, kHeight / 2);
    CrosshairStyle cross;
    cross.ScreenPosition = {kWidth / 2.0f, kHeight / 2.0f};
    cross.InvertColors = true;
    _renderer->DrawCrosshair(cross);
    RenderFrames();
    const Pixel inverse = At(kWidth / 2, kHeight / 2);
    // Each channel is taken from 255: a sky of 90, 150, 220 should turn into 165, 105, 35.
    EXPECT_LT(inverse.DistanceTo({255 - sky.r, 255 - sky.g, 255 - sky.b}), 6);
}

TEST_F(RenderFixture, UnderwaterOverlayTintsOnlyBelowTheSurface) {
    RenderFrames();
    const Pixel top = At(kWidth / 2, 5), bottom = At(kWidth / 2, kHeight - 5);
    UnderwaterOverlay under;
    under.Enabled = true;
    under.DiveColor = {0.05f, 0.35f, 0.30f, 0.7f};
    under.WaterLevel = _view.Position.y;  // the surface crosses the middle of the view
    // Without waves the surface line stays straight, so samples 5 pixels from the top and bottom
    // are clearly on either side.
    under.WaveAmplitude = 0.0f;
    _renderer->SetUnderwater(under);
    RenderFrames();
    SaveForInspection("underwater");
    // Drops the fourth value, the strength of 0.7. The tint goes just part of the way, so the
    // check below asks for a gain of 40 towards this colour and not for a match.
    const Pixel dive = PixelOf(glm::vec3(under.DiveColor));
    EXPECT_LT(At(kWidth / 2, 5).DistanceTo(top), 12) << "above the surface";
    EXPECT_LT(At(kWidth / 2, kHeight - 5).DistanceTo(dive), bottom.DistanceTo(dive) - 40) << "below it";
}

TEST_F(RenderFixture, FlatWarningFrameHasABorderAndAFaintFill) {
    BuildLandscape();
    Upload();
    RenderFrames();
    const glm::vec3 inside{0.5f, 4.1f, 12.0f};
    // The frame is 6 cells long round z = 12 and spans 9 to 15, so z = 9.1 lies just inside its
    // near border. Both points are at y = 4.1, the height of the frame, a little above the ground.
    const glm::vec3 border{0.5f, 4.1f, 9.1f};
    const Pixel groundInside = AtWorld(inside);

    FlatFrame frame;
    // Lying flat: the unit square turned about x onto the ground, 6 x 6 cells.
    frame.Transform = glm::translate(glm::mat4(1.0f), {0.5f, 4.1f, 12.0f}) *
                      glm::mat4_cast(QuatFromEulerDegrees({90.0f, 0.0f, 0.0f})) *
                      glm::scale(glm::mat4(1.0f), {6.0f, 6.0f, 1.0f});
    frame.Color = {1.0f, 0.1f, 0.1f, 0.9f};
    _renderer->DrawFlatFrame(frame);
    RenderFrames();
    const Pixel edge = AtWorld(border), fill = AtWorld(inside);
    EXPECT_TRUE(edge.r > 200 && edge.g < 80) << edge.r << "," << edge.g << "," << edge.b;
    EXPECT_GT(fill.r, groundInside.r + 20) << "a faint red inside";
    // The fill must change the ground less than the border does, or the frame would hide what it
    // marks.
    EXPECT_LT(fill.DistanceTo(groundInside), edge.DistanceTo(groundInside));
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

TEST_F(RenderFixture, SkyFadesFromZenithToHorizonWithTheSunInIt) {
    SkySettings sky;
    sky.SunDirection = glm::normalize(glm::vec3(0.0f, 0.5f, 1.0f));
    _renderer->SetSky(sky);
    // Looking straight at the sun.
    _view.Rotation = glm::quatLookAtLH(sky.SunDirection, glm::vec3(0, 1, 0));
    _renderer->SetCameraOverride(_view);
    RenderFrames();
    const Pixel sun = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(sun.r, 240);
    EXPECT_GT(sun.g, 235);
    // Still in the sky at the same height, 60 pixels from the sun's centre. A glow over the whole
    // view would leave it nearly as bright.
    const Pixel beside = At(kWidth / 2 + 60, kHeight / 2);
    EXPECT_LT(beside.r, sun.r - 40) << "a disc, not a wash";

    // Level view: deep blue overhead, pale at the horizon.
    _view.Rotation = QuatFromEulerDegrees({-30.0f, 180.0f, 0.0f});  // away from the sun, looking up a little
    _renderer->SetCameraOverride(_view);
    RenderFrames();
    // Both samples come from one frame: its top row looks higher into the sky than its bottom row.
    const Pixel high = At(kWidth / 2, 2);
    const Pixel low = At(kWidth / 2, kHeight - 2);
    EXPECT_GT(high.b - high.r, low.b - low.r) << "the zenith is bluer";
    EXPECT_GT(low.r + low.g, high.r + high.g) << "the horizon is paler";
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

TEST_F(RenderFixture, CausticsPlayOnlyBelowTheCausticsLevel) {
    BuildLandscape();
    Upload();
    RenderFrames();
    // Sums every second pixel of the lower half in both directions, 16320 samples, so moving light
    // counts wherever it falls.
    const auto lowerHalf = [&] {
        long total = 0;
        for (int y = kHeight / 2; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2) {
                const Pixel p = At(x, y);
                total += p.r + p.g + p.b;
            }
        return total;
    };
    const long plain = lowerHalf();
    UnderwaterOverlay under;
    under.Enabled = true;
    under.WaterLevel = 0.0f;     // the camera is above the water: no tint
    under.CausticsLevel = 2.0f;  // below the grass
    _renderer->SetUnderwater(under);
    RenderFrames();
    // Only the animation of water and plants changes between the frames.
    EXPECT_NEAR(static_cast<double>(lowerHalf()), static_cast<double>(plain), plain / 1000.0)
        << "nothing lies below the caustics level";
    // The grass top is at y = 4, so a level of 10 puts the ground under the caustics.
    under.CausticsLevel = 10.0f;  // the whole plain lies below
    _renderer->SetUnderwater(under);
    RenderFrames();
    SaveForInspection("caustics");
    // Asks for 1% more light, ten times the tolerance allowed above for animation.
    EXPECT_GT(lowerHalf(), plain + plain / 100) << "light dances on the ground";
}

}  // namespace
}  // namespace Engine::Testing
