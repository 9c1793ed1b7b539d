/*
 * Draws a model's meshes offscreen over a black and then a white sky, and works out colour and
 * transparency from the two frames before writing a PNG. The constructor sets up window, runtime,
 * renderer and block textures once, and each render reuses them. A render meshes the model, fits a
 * camera to its box, reads both frames back and averages groups of samples down to icon pixels.
 */
#include "tools/model/IconRenderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/GlRenderer.h"
#include "game/world/EarthWorld.h"
#include "tools/model/IconMesh.h"

namespace Brickvale::ModelTool {
namespace {

constexpr int kSupersample = 2;  // drawn larger and averaged down for smooth edges
constexpr float kFieldOfView = 18.0f;
const glm::vec3 kViewAngles{28.0f, 32.0f, 0.0f};  // pitch down, yaw: the front and its left side

// One flat colour and no sun disc, so that the background has a single known value in each pass.
Engine::SkySettings PlainSky(glm::vec3 colour) {
    Engine::SkySettings sky;
    sky.ZenithColor = sky.HorizonColor = sky.GroundColor = colour;
    sky.SunSize = 0.0f;
    return sky;
}

// A camera that looks at the model's filled box from the icon's angle, far
// enough for the whole box to fit with a small margin.
Engine::CameraView FitView(glm::vec3 low, glm::vec3 high, int pixels) {
    Engine::CameraView view;
    view.Rotation = Engine::QuatFromEulerDegrees(kViewAngles);
    view.FieldOfView = kFieldOfView;
    view.PixelWidth = view.PixelHeight = pixels;
    const glm::vec3 right = view.Rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = view.Rotation * glm::vec3(0, 1, 0);
    const glm::vec3 forward = view.Forward();
    const glm::vec3 centre = (low + high) * 0.5f;
    glm::vec2 lo(1e9f), hi(-1e9f);
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
        corners.push_back(p - centre);
        lo = glm::min(lo, glm::vec2(glm::dot(p - centre, right), glm::dot(p - centre, up)));
        hi = glm::max(hi, glm::vec2(glm::dot(p - centre, right), glm::dot(p - centre, up)));
    }
    const glm::vec2 mid = (lo + hi) * 0.5f;
    // Dividing by 1.08 narrows the view used for fitting, which leaves the margin. The image is
    // square, so one tangent serves both directions.
    const float tanHalf = std::tan(glm::radians(kFieldOfView) * 0.5f) / 1.08f;
    float distance = 1.0f;
    for (const glm::vec3& c : corners) {
        const float depth = glm::dot(c, forward);
        // A corner lies depth + distance in front of the camera and fits while its sideways offset
        // is at most that times tanHalf. One that is 2 cells off the axis and 1 nearer than the
        // centre needs 2 / 0.1467 + 1, about 14.6; the largest need wins.
        distance = std::max(distance, std::abs(glm::dot(c, right) - mid.x) / tanHalf - depth);
        distance = std::max(distance, std::abs(glm::dot(c, up) - mid.y) / tanHalf - depth);
    }
    view.Position = centre + right * mid.x + up * mid.y - forward * distance;
    // Both planes scale with the distance to keep depth precision on large models: at distance 50
    // they lie at 10 and 160.
    view.NearClip = std::max(0.1f, distance * 0.2f);
    view.FarClip = distance * 3.0f + 10.0f;
    return view;
}

}  // namespace

struct IconRenderer::Parts {
    std::unique_ptr<Engine::SdlWindow> Window;
    std::unique_ptr<Engine::Runtime> Runtime;
    // Not owned: it points into the runtime's services and must not be used once Runtime is reset.
    Engine::GlRenderer* Renderer = nullptr;
    Voxel::VoxelTypeRegistry Types;
};

IconRenderer::IconRenderer(int size) : _parts(std::make_unique<Parts>()), _size(size) {
    const int pixels = size * kSupersample;
    Engine::WindowOptions options;
    options.Title = "Brickvale icons";
    options.Width = options.Height = pixels;
    options.Offscreen = true;
    _parts->Window = std::make_unique<Engine::SdlWindow>(options);
    _parts->Runtime = std::make_unique<Engine::Runtime>();
    _parts->Runtime->Screen().Width = pixels;
    _parts->Runtime->Screen().Height = pixels;
    _parts->Renderer = &static_cast<Engine::GlRenderer&>(_parts->Runtime->Services().Provide<Engine::Renderer>(
        std::make_unique<Engine::GlRenderer>(*_parts->Runtime, *_parts->Window)));

    Engine::BlockTextureAtlas atlas;
    // Types and atlas are filled together, because the texture layers stored in the types refer to
    // this atlas. This has to come before the upload below.
    RegisterVoxelTypes(LoadWorldContent(DefaultWorldContentFolder()), _parts->Types, atlas);
    _parts->Renderer->BlockAtlas() = atlas;
    _parts->Renderer->SetBlockTextures(atlas.LayerCount(), atlas.Pixels());
    Engine::FogSettings fog;
    fog.Enabled = false;
    _parts->Renderer->SetFog(fog);
}

IconRenderer::~IconRenderer() {
    // The renderer goes with the runtime, while the window's context still exists.
    _parts->Runtime.reset();
    _parts->Window.reset();
}

bool IconRenderer::Render(const ModelDefinition& model, const std::filesystem::path& png, std::string& error) {
    FinishedModelMesh meshes;
    if (!MeshFinishedModel(model, _parts->Types, meshes, error)) return false;
    Engine::GlRenderer& renderer = *_parts->Renderer;
    const int pixels = _size * kSupersample;
    // Max names the last filled cell, and a cell reaches from its index to index + 1, so a single
    // cell at 0 spans 0 to 1.
    renderer.SetCameraOverride(FitView(glm::vec3(meshes.Min), glm::vec3(meshes.Max + 1), pixels));
    // 0 stands for no mesh here, so an empty half is neither drawn nor destroyed.
    const Engine::MeshId opaque = meshes.Opaque.Empty() ? 0 : renderer.CreateMesh(meshes.Opaque);
    const Engine::MeshId cutout = meshes.Cutout.Empty() ? 0 : renderer.CreateMesh(meshes.Cutout);
    const auto release = [&] {
        if (opaque) renderer.DestroyMesh(opaque);
        if (cutout) renderer.DestroyMesh(cutout);
    };

    // Drawn over black and over white: where the two differ, the background
    // shows through, which gives each pixel its coverage.
    std::vector<std::uint8_t> frames[2];
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 is black and pass 1 white. Camera and meshes stay the same, so the sky alone
        // makes the frames differ.
        renderer.SetSky(PlainSky(glm::vec3(static_cast<float>(pass))));
        if (opaque) renderer.DrawMesh(opaque, glm::mat4(1.0f), Engine::MeshPass::Opaque);
        if (cutout) renderer.DrawMesh(cutout, glm::mat4(1.0f), Engine::MeshPass::Cutout);
        _parts->Runtime->Frame(1.0f / 60.0f);
        int w = 0, h = 0;
        frames[pass] = renderer.ReadPixels(w, h);
        // The loops below index both frames by this size; any other would pick wrong samples or
        // run past the end.
        if (w != pixels || h != pixels) {
            error = "the renderer drew " + std::to_string(w) + " x " + std::to_string(h) + " pixels, not " + std::to_string(pixels);
            release();
            return false;
        }
    }
    release();

    std::vector<std::uint8_t> icon(static_cast<std::size_t>(_size) * static_cast<std::size_t>(_size) * 4);
    for (int y = 0; y < _size; ++y)
        for (int x = 0; x < _size; ++x) {
            float colour[3] = {0, 0, 0};
            float alpha = 0.0f;
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const std::size_t i = (static_cast<std::size_t>(y * kSupersample + sy) * static_cast<std::size_t>(pixels) +
                                           static_cast<std::size_t>(x * kSupersample + sx)) * 4;
                    float difference = 0.0f;
                    for (int ch = 0; ch < 3; ++ch) difference += static_cast<float>(frames[1][i + ch] - frames[0][i + ch]);
                    // Summed over three channels, bare background differs by 765 and gives 0,
                    // while a solid block differs by 0 and gives 1.
                    const float a = std::clamp(1.0f - difference / (3.0f * 255.0f), 0.0f, 1.0f);
                    for (int ch = 0; ch < 3; ++ch) colour[ch] += static_cast<float>(frames[0][i + ch]);  // over black: colour × coverage
                    alpha += a;
                }
            const float samples = kSupersample * kSupersample;
            std::uint8_t* out = icon.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(_size) + static_cast<std::size_t>(x)) * 4;
            for (int ch = 0; ch < 3; ++ch) {
                // Dividing by the summed coverage takes the black back out: two samples of red 200
                // and two empty ones give 400 / 2 = 200, where a plain average would darken the
                // edge to 100. Alpha for that pixel is 2 / 4 * 255, rounded to 128. With no
                // coverage the division is skipped.
                out[ch] = static_cast<std::uint8_t>(alpha > 0.0f ? std::clamp(colour[ch] / alpha, 0.0f, 255.0f) : 0.0f);
            }
            out[3] = static_cast<std::uint8_t>(std::lround(alpha / samples * 255.0f));
        }
    std::error_code ignored;
    // An error here is left to the write below, which fails if the folder is missing.
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ignored);
    if (stbi_write_png(png.string().c_str(), _size, _size, 4, icon.data(), _size * 4) == 0) {
        error = "cannot write " + png.string();
        return false;
    }
    return true;
}

}  // namespace Brickvale::ModelTool
