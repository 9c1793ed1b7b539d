/*
 * Reads the same pixel of the landscape three times: before a box part exists, while it stands
 * there and after its object is switched off. The first reading is the reference for the last, so
 * the camera and the landscape must not change in between.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/BoxModel.h"
#include "tests/gl/RenderFixture.h"

namespace Engine::Testing {
namespace {

// A character part: a box of its own colour where its object stands, gone
// when the object is switched off.
TEST_F(RenderFixture, BoxModelsDrawInTheirColourAtTheirObject) {
    BuildLandscape();
    // The fixture's SetUp has already handed its atlas to the renderer, so a layer added here
    // needs the second SetBlockTextures call.
    const std::uint16_t white = _atlas.Add(BlockTextureDesc::Uniform("Character", {TexturePattern::Plain, 0xffffff, 0xffffff}))[0];
    _renderer->SetBlockTextures(_atlas.LayerCount(), _atlas.Pixels());
    Upload();
    RenderFrames();
    const glm::vec3 centre{0.5f, 4.5f, 8.5f};
    const Pixel plain = AtWorld(centre);

    GameObject& part = _runtime->ActiveScene().CreateObject("Body");
    part.GetTransform().SetPosition(centre);
    auto& model = part.AddComponent<BoxModel>();
    model.TextureLayer = white;
    model.SetBoxes({{{0.0f, 0.0f, 0.0f}, {0.8f, 1.2f, 0.8f}, 0xe02020}});
    RenderFrames();
    SaveForInspection("box_model");
    const Pixel red = AtWorld(centre);
    EXPECT_GT(red.r, red.g + 60) << red.r << "," << red.g << "," << red.b;
    EXPECT_GT(red.r, red.b + 60) << red.r << "," << red.g << "," << red.b;

    part.SetActive(false);
    RenderFrames();
    EXPECT_LT(AtWorld(centre).DistanceTo(plain), 20);
}

}  // namespace
}  // namespace Engine::Testing
