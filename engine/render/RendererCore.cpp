/*
 * The bookkeeping that drawing and headless renderers share. Submissions gather in lists during
 * the frame; Render uploads chunks, steps the particles, bundles everything into a FramePlan,
 * passes it to DrawFrame and records statistics, and EndFrame empties the lists. The plan points
 * into those lists rather than copying them, so they must stay unchanged until DrawFrame returns.
 * WriteReport adds the last frame's figures and the running maxima to the runtime's report.
 */
#include "engine/render/RendererCore.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

RendererCore::RendererCore(Runtime& runtime, std::unique_ptr<MeshDevice> device)
    : _runtime(runtime), _device(std::move(device)), _chunks(std::make_unique<ChunkMeshStore>(*_device)) {
    _reportListener = _runtime.CollectReport.AddListener([this](nlohmann::ordered_json& r) { WriteReport(r); });
}

RendererCore::~RendererCore() {
    // The listener captured `this`, so it must not outlive the renderer.
    _runtime.CollectReport.RemoveListener(_reportListener);
    // The chunk store was built on a reference to the device, so it goes first, while the device
    // still exists.
    _chunks.reset();
}

// Looks for a view in order: the override, the active scene's camera, the persistent scene's
// camera, then a fixed point 80 units up. The pixel size comes from the screen in every case, even
// for an override.
CameraView RendererCore::CurrentView() const {
    CameraView view;
    if (_override) {
        view = *_override;
    } else if (const Camera* camera = Camera::Main(_runtime.ActiveScene())) {
        view = camera->View();
    } else if (const Camera* kept = Camera::Main(_runtime.Scenes().PersistentScene())) {
        view = kept->View();
    } else {
        view.Position = {0.0f, 80.0f, 0.0f};
    }
    view.PixelWidth = _runtime.Screen().Width;
    view.PixelHeight = _runtime.Screen().Height;
    return view;
}

void RendererCore::Render() {
    const auto start = std::chrono::steady_clock::now();
    if (_atlas.LayerCount() != _atlasLayersUploaded) {
        SetBlockTextures(_atlas.LayerCount(), _atlas.Pixels());
        _atlasLayersUploaded = _atlas.LayerCount();
    }
    FramePlan plan;
    plan.View = CurrentView();
    // Chunk positions don't include the world offset, so the eye is moved into their space: eye x
    // 110 with offset 100 becomes 10. Uploading before BuildDrawList lets chunks that arrive now
    // be drawn in this frame.
    _chunks->UploadPending(plan.View.Position - _worldOffset);
    _particles.Step(_runtime.GetTime().UnscaledDeltaTime);
    plan.World = _chunks->BuildDrawList(plan.View.ViewFrustum(), _worldOffset, plan.View.Position);
    plan.Meshes = &_meshDraws;
    plan.InsetMeshes = &_insetDraws;
    plan.Boxes = &_boxes;
    plan.Frames = &_frames;
    plan.Crosshairs = &_crosshairs;
    plan.Overlays = &_overlays;
    plan.Particles = &_particles.Live();
    // Wrapped each hour so the float keeps sub-millisecond steps; 3605 s becomes 5 s. Shader
    // animation may jump at the wrap.
    plan.Time = static_cast<float>(std::fmod(_runtime.GetTime().RealtimeSinceStart, 3600.0));
    plan.DrawClouds = _sky.Clouds.Enabled && _cloudsShown;
    if (plan.DrawClouds) {
        // Subtracted in double so that a large offset doesn't cost the cloud position further
        // precision.
        const glm::dvec3 eye = glm::dvec3(plan.View.Position) - glm::dvec3(_worldOffset);
        plan.CloudMapOrigin = _sky.Clouds.MapOrigin({eye.x, eye.z}, _runtime.GetTime().RealtimeSinceStart);
    }
    const int extraCalls = DrawFrame(plan);

    FrameStats stats;
    stats.DrawCalls = plan.World.DrawCalls();
    stats.TotalDrawCalls = stats.DrawCalls + extraCalls;
    stats.Triangles = plan.World.Triangles;
    stats.ChunksDrawn = plan.World.ChunksDrawn;
    stats.HighlightBoxes = static_cast<int>(_boxes.size());
    stats.MeshesDrawn = static_cast<int>(_meshDraws.size() + _insetDraws.size());
    // Measured after DrawFrame, so it covers the whole of Render on the CPU, but not work the GPU
    // finishes later.
    stats.CpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    _lastStats = stats;
    _cpuTimes.Add(stats.CpuMilliseconds);
    _mostDrawCalls = std::max(_mostDrawCalls, stats.DrawCalls);
    _maxTriangles = std::max(_maxTriangles, stats.Triangles);
}

// Whatever should stay visible must be submitted again next frame. The particles are not cleared,
// as they live across frames.
void RendererCore::EndFrame() {
    _meshDraws.clear();
    _insetDraws.clear();
    _boxes.clear();
    _frames.clear();
    _crosshairs.clear();
    _overlays.clear();
}

void RendererCore::WriteReport(nlohmann::ordered_json& report) const {
    nlohmann::ordered_json render;
    render["renderer"] = IsNull() ? "null" : "opengl";
    render["draw_calls"] = _lastStats.DrawCalls;
    render["draw_calls_max"] = _mostDrawCalls;
    render["draw_calls_total"] = _lastStats.TotalDrawCalls;
    render["triangles"] = _lastStats.Triangles;
    render["triangles_max"] = _maxTriangles;
    render["chunks_drawn"] = _lastStats.ChunksDrawn;
    render["chunks_resident"] = _chunks->ResidentCount();
    render["chunks_pending"] = _chunks->PendingCount();
    render["cpu_ms"] = {{"median", _cpuTimes.Percentile(0.5)}, {"p99", _cpuTimes.Percentile(0.99)}};
    report["render"] = render;
}

NullRenderer::NullRenderer(Runtime& runtime) : RendererCore(runtime, std::make_unique<NullMeshDevice>()) {}

void NullRenderer::SetBlockTextures(int layerCount, std::span<const std::uint8_t> rgbaLayers) {
    // The count is tested first because a negative one would become huge in the cast. Extra bytes
    // are accepted.
    if (layerCount <= 0 || rgbaLayers.size() < static_cast<std::size_t>(layerCount) * kBlockTextureBytes) {
        Log::error("Block textures refused: {} layers in {} bytes", layerCount, rgbaLayers.size());
        return;
    }
    _layers = layerCount;
}

bool NullRenderer::SaveScreenshot(const std::filesystem::path& file) {
    Log::error("Cannot write the screenshot {}: nothing is drawn in a headless run without a GL renderer",
               file.string());
    return false;
}

}  // namespace Engine
