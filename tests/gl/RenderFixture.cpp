/*
 * Gives each render test a fresh runtime and renderer on a shared offscreen window, with a set of
 * block looks, a small landscape and a fixed camera. A test usually calls BuildLandscape, Upload
 * and RenderFrames in that order, then samples with At or AtWorld. Those two read the copy of the
 * last frame that RenderFrames stored, so a change to the scene shows in them after the next
 * RenderFrames.
 */
#include "tests/gl/RenderFixture.h"

#include <filesystem>

namespace Engine::Testing {

// Static, so it outlives each test's renderer and is not opened again for every test.
std::unique_ptr<SdlWindow> RenderFixture::_window;

// Replaces the window of an earlier suite; the new one is built before the assignment destroys the
// old.
void RenderFixture::OpenWindow(bool openGlEs) {
    WindowOptions options;
    options.Width = kWidth;
    options.Height = kHeight;
    options.Offscreen = true;
    options.OpenGlEs = openGlEs;
    _window = std::make_unique<SdlWindow>(options);
}

void RenderFixture::SetUp() {
    _runtime = std::make_unique<Runtime>();
    _runtime->Screen().Width = kWidth;
    _runtime->Screen().Height = kHeight;
    // The runtime owns the renderer; _renderer is a borrowed pointer to it.
    _renderer = &static_cast<GlRenderer&>(
        _runtime->Services().Provide<Renderer>(std::make_unique<GlRenderer>(*_runtime, *_window)));

    // Adds the texture layers first, since the look stores their numbers, and returns the id that
    // the grid's cells are filled with.
    const auto look = [&](const BlockTextureDesc& desc, MeshPass pass = MeshPass::Opaque) {
        BlockLook l;
        l.Layers = _atlas.Add(desc);
        l.Pass = pass;
        return _grid.AddLook(l);
    };
    const FaceTextureDesc dirt{TexturePattern::Noise, 0x8a5a34, 0};
    Grass = look(BlockTextureDesc::Column("Grass", {TexturePattern::GrassTop, 0x5da83a, 0},
                                          {TexturePattern::GrassSide, 0x8a5a34, 0x5da83a}, dirt));
    Dirt = look(BlockTextureDesc::Uniform("Dirt", dirt));
    Sand = look(BlockTextureDesc::Uniform("Sand", {TexturePattern::Sand, 0xe3d39a, 0}));
    Stone = look(BlockTextureDesc::Uniform("Stone", {TexturePattern::Noise, 0x3a3a3e, 0}));
    Water = look(BlockTextureDesc::Uniform("Water", {TexturePattern::Water, 0x2f6fc0, 0}), MeshPass::Water);
    Log = look(BlockTextureDesc::Column("Log", {TexturePattern::Rings, 0xb88a52, 0x6b4a2b},
                                        {TexturePattern::Grain, 0x6b4a2b, 0},
                                        {TexturePattern::Rings, 0xb88a52, 0x6b4a2b}));
    Leaves = look(BlockTextureDesc::Uniform("Leaves", {TexturePattern::Leaves, 0x3d8a2a, 0}), MeshPass::Cutout);
    BlockLook flower;
    flower.Layers = _atlas.Add(BlockTextureDesc::Uniform("Flower", {TexturePattern::Flower, 0, 0xe04040}));
    flower.Pass = MeshPass::Plants;
    flower.Crossed = true;
    Flower = _grid.AddLook(flower);
    BlockLook outline;
    outline.Layers = _atlas.Add(BlockTextureDesc::Uniform("Bricks", {TexturePattern::Bricks, 0xa8442f, 0xd8d0c0}));
    outline.Outline = true;
    StoneOutline = _grid.AddLook(outline);
    // Comes after the last Add above: layers added later are not in this upload.
    _renderer->SetBlockTextures(_atlas.LayerCount(), _atlas.Pixels());

    // Eye height above a grass plain, looking ahead and a little down.
    _view.Position = {0.5f, 7.0f, -4.0f};
    _view.Rotation = QuatFromEulerDegrees({10.0f, 0.0f, 0.0f});
    _view.FieldOfView = 60.0f;
    _view.NearClip = 0.1f;
    _view.FarClip = 400.0f;
    _view.PixelWidth = kWidth;
    _view.PixelHeight = kHeight;
    _renderer->SetCameraOverride(_view);
    FogSettings fog = FogSettings::FromFallOff(150.0f, 0.5f);
    _renderer->SetFog(fog);
}

void RenderFixture::TearDown() {
    // Cleared first because the reset below destroys the renderer it points to.
    _renderer = nullptr;
    _runtime.reset();
}

void RenderFixture::BuildLandscape() {
    // Both corners are included and later fills replace earlier ones, so the order matters: the
    // pond's sand takes the place of dirt at height 2 and its water that of grass at height 3.
    _grid.Fill({-48, 0, -8}, {48, 2, 140}, Dirt);
    _grid.Fill({-48, 3, -8}, {48, 3, 140}, Grass);
    // A pond: water one block deep over sand.
    _grid.Fill({3, 2, 8}, {9, 2, 14}, Sand);
    _grid.Fill({3, 3, 8}, {9, 3, 14}, Water);
    // A tree.
    _grid.Fill({-7, 4, 14}, {-7, 8, 14}, Log);
    _grid.Fill({-9, 8, 12}, {-5, 10, 16}, Leaves);
    // The leaves have just covered the trunk's cell at height 8. This puts it back and adds one at
    // 9, leaving leaves at 10 as the crown.
    _grid.Fill({-7, 8, 14}, {-7, 9, 14}, Log);
    _grid.Set({-3, 4, 6}, Flower);
    _grid.Set({-2, 4, 9}, Flower);
}

void RenderFixture::Upload() {
    // A budget this large lets the whole landscape go up at once instead of over several frames.
    _renderer->Chunks().SetUploadBudget(std::size_t{1} << 30);
    _grid.SubmitAll(_renderer->Chunks());
}

void RenderFixture::RenderFrames(int count) {
    for (int i = 0; i < count; ++i) _runtime->Frame(1.0f / 60.0f);
    _pixels = _renderer->ReadPixels(_pixelWidth, _pixelHeight);
}

Pixel RenderFixture::At(int x, int y) {
    // A point outside the picture reads the nearest edge pixel.
    x = std::clamp(x, 0, _pixelWidth - 1);
    y = std::clamp(y, 0, _pixelHeight - 1);
    const std::uint8_t* p = _pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(_pixelWidth) +
                                              static_cast<std::size_t>(x)) * 4;
    return {p[0], p[1], p[2]};
}

// Reads whatever is drawn at that spot of the screen, even when something nearer hides the point.
Pixel RenderFixture::AtWorld(glm::vec3 world) {
    const glm::vec3 s = ScreenOf(world);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
}

void RenderFixture::SaveForInspection(const char* name) {
    const char* dir = std::getenv("BRICKVALE_TEST_PNG_DIR");
    if (!dir) return;
    _renderer->SaveScreenshot(std::filesystem::path(dir) / (std::string(name) + ".png"));
}

}  // namespace Engine::Testing
