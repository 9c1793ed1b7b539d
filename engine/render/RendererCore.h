/*
 * Gathers what one frame should draw and hands it to a backend as a single FramePlan. Draw and
 * submit calls append to private lists, while settings such as fog, sky and water are simply
 * replaced by the latest value. A backend derives from RendererCore and supplies DrawFrame; the
 * plan does not carry those settings, so a backend reads them from the protected members.
 * NullRenderer is such a backend: it draws nothing but still hands out fresh ids.
 */
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameTimeStats.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Runtime;

struct MeshDraw {
    MeshId Mesh = 0;
    glm::mat4 Transform{1.0f};
    MeshPass Pass = MeshPass::Opaque;
};

struct InsetMeshDraw {
    MeshId Mesh = 0;
    glm::mat4 Transform{1.0f};  // in the view's space
    InsetView View;
};

// What one frame draws, gathered by the shared part of the renderers.
struct FramePlan {
    CameraView View;
    WorldDrawList World;
    // The list pointers borrow and own nothing, so a plan must not outlive the vectors it points
    // to. They start null and have to be set before a backend follows them.
    const std::vector<MeshDraw>* Meshes = nullptr;
    const std::vector<InsetMeshDraw>* InsetMeshes = nullptr;
    const std::vector<BoxHighlight>* Boxes = nullptr;
    const std::vector<FlatFrame>* Frames = nullptr;
    const std::vector<CrosshairStyle>* Crosshairs = nullptr;
    const std::vector<DrawList2D>* Overlays = nullptr;
    const std::vector<Particle>* Particles = nullptr;
    float Time = 0.0f;
    // The cloud layer this frame: whether it is drawn, and where the camera
    // stands on its density map (CloudLayer::MapOrigin).
    bool DrawClouds = false;
    glm::vec2 CloudMapOrigin{0.0f};
};

// The books both renderers keep: the camera, queued uploads, culling, the
// per-frame markers and effects, statistics and the --report section. The
// GL renderer adds the drawing.
class RendererCore : public Renderer {
public:
    RendererCore(Runtime& runtime, std::unique_ptr<MeshDevice> device);
    ~RendererCore() override;

    void SubmitOverlay(const DrawList2D& list) override { _overlays.push_back(list); }
    // Passing nullopt takes the override away again, because the whole optional is replaced.
    void SetCameraOverride(std::optional<CameraView> view) override { _override = std::move(view); }
    CameraView CurrentView() const override;
    ChunkMeshStore& Chunks() override { return *_chunks; }
    void SetWorldOffset(glm::vec3 offset) override { _worldOffset = offset; }

    void DrawMesh(MeshId mesh, const glm::mat4& transform, MeshPass pass) override {
        _meshDraws.push_back({mesh, transform, pass});
    }
    void DrawMeshInset(MeshId mesh, const glm::mat4& transform, const InsetView& view) override {
        // Empty views are dropped here, so whatever walks the list later meets no inset without an
        // area.
        if (!view.Empty()) _insetDraws.push_back({mesh, transform, view});
    }

    void SetFog(const FogSettings& fog) override { _fog = fog; }
    const FogSettings& Fog() const override { return _fog; }
    void SetSky(const SkySettings& sky) override { _sky = sky; }
    const SkySettings& Sky() const override { return _sky; }
    void ShowClouds(bool shown) override { _cloudsShown = shown; }
    void SetWater(const WaterSettings& water) override { _water = water; }
    void SetUnderwater(const UnderwaterOverlay& overlay) override { _underwater = overlay; }

    void DrawBoxHighlight(const BoxHighlight& box) override { _boxes.push_back(box); }
    void DrawFlatFrame(const FlatFrame& frame) override { _frames.push_back(frame); }
    void DrawCrosshair(const CrosshairStyle& crosshair) override { _crosshairs.push_back(crosshair); }
    ParticleSystem& Particles() override { return _particles; }

    FrameStats LastFrameStats() const override { return _lastStats; }
    BlockTextureAtlas& BlockAtlas() override { return _atlas; }

    void Render() override;
    void EndFrame() override;

protected:
    // Draws the plan; returns the draw calls beyond the world's.
    virtual int DrawFrame(const FramePlan& plan) = 0;

    // Held by reference, so the runtime must outlive the renderer.
    Runtime& _runtime;
    // The fall-off is a fraction of the distance: fog begins at 0.6 * 250 = 150 units, giving
    // parameters (22500, 40000). At 200 units the amount is (40000 - 22500) / 40000, about 0.44.
    FogSettings _fog = FogSettings::FromFallOff(250.0f, 0.6f);
    SkySettings _sky;
    bool _cloudsShown = true;
    WaterSettings _water;
    UnderwaterOverlay _underwater;

private:
    void WriteReport(nlohmann::ordered_json& report) const;

    // Members are destroyed in reverse order of declaration, so the chunk store below goes before
    // this device. Keep the two in this order.
    std::unique_ptr<MeshDevice> _device;
    std::unique_ptr<ChunkMeshStore> _chunks;
    std::optional<CameraView> _override;
    glm::vec3 _worldOffset{0.0f};
    std::vector<MeshDraw> _meshDraws;
    std::vector<InsetMeshDraw> _insetDraws;
    std::vector<BoxHighlight> _boxes;
    std::vector<FlatFrame> _frames;
    std::vector<CrosshairStyle> _crosshairs;
    std::vector<DrawList2D> _overlays;
    ParticleSystem _particles;
    BlockTextureAtlas _atlas;
    int _atlasLayersUploaded = 0;
    FrameStats _lastStats;
    FrameTimeStats _cpuTimes;  // a histogram: the same memory however long the run
    int _mostDrawCalls = 0;
    std::uint64_t _maxTriangles = 0;
    ListenerId _reportListener = 0;
};

// Headless: everything is accepted, counted and culled; nothing is drawn.
class NullRenderer final : public RendererCore {
public:
    explicit NullRenderer(Runtime& runtime);
    bool IsNull() const override { return true; }
    // The increment comes before the return, so the first id is 1 and 0 is not handed out at the
    // start. Destroying a texture does not give its id back.
    TextureId CreateTexture(int, int, TextureFormat, std::span<const std::uint8_t>, bool) override { return ++_nextTexture; }
    void UpdateTexture(TextureId, int, int, int, int, std::span<const std::uint8_t>) override {}
    void DestroyTexture(TextureId) override {}
    void SetBlockTextures(int layerCount, std::span<const std::uint8_t> rgbaLayers) override;
    // Meshes count on their own counter, so a mesh and a texture may share a number. The first is
    // 1, which keeps it apart from the default 0 in MeshDraw.
    MeshId CreateMesh(const MeshData&) override { return ++_nextMesh; }
    void DestroyMesh(MeshId) override {}
    bool SaveScreenshot(const std::filesystem::path& file) override;
    int BlockTextureLayers() const { return _layers; }

protected:
    int DrawFrame(const FramePlan&) override { return 0; }

private:
    TextureId _nextTexture = 0;
    MeshId _nextMesh = 0;
    int _layers = 0;
};

}  // namespace Engine
