#pragma once
// A small fixed world drawn by the real GL renderer on Mesa's software
// renderer through SDL's offscreen driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/BlockTextures.h"
#include "engine/render/GlRenderer.h"
#include "tests/engine/render/BlockGrid.h"

namespace Engine::Testing {

struct Pixel {
    int r = 0, g = 0, b = 0;
    int DistanceTo(Pixel o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

inline Pixel PixelOf(glm::vec3 c) {
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f)};
}

class RenderFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 270;

    static void SetUpTestSuite() { OpenWindow(false); }
    // The browser's kind of context, OpenGL ES 3.0, with no multi-draw.
    static void OpenWindow(bool openGlEs);
    static void TearDownTestSuite() { _window.reset(); }

protected:
    void SetUp() override;
    void TearDown() override;

    // Looks of the fixed world.
    int Grass = 0, Dirt = 0, Sand = 0, Stone = 0, Water = 0, Log = 0, Leaves = 0, Flower = 0, StoneOutline = 0;

    void BuildLandscape();
    void Upload();  // meshes every chunk of the grid and uploads it all
    void RenderFrames(int count = 1);
    Pixel At(int x, int y);
    Pixel AtWorld(glm::vec3 world);  // the pixel under a world point
    glm::vec3 ScreenOf(glm::vec3 world) const { return _view.WorldToScreenPoint(world); }
    // Saves the frame for a look by eye when BRICKVALE_TEST_PNG_DIR is set.
    void SaveForInspection(const char* name);

    static std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<Runtime> _runtime;
    GlRenderer* _renderer = nullptr;
    BlockTextureAtlas _atlas;
    BlockGrid _grid;
    CameraView _view;
    std::vector<std::uint8_t> _pixels;
    int _pixelWidth = 0, _pixelHeight = 0;
};

}  // namespace Engine::Testing
