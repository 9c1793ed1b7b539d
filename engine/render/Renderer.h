#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Service.h"
#include "engine/render/BlockTextures.h"
#include "engine/render/Camera.h"
#include "engine/render/ChunkMeshStore.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/InsetView.h"
#include "engine/render/Particles.h"
#include "engine/render/VoxelVertex.h"
#include "engine/render/WorldStyle.h"

namespace Engine {

enum class TextureFormat : std::uint8_t { RGBA8, R8 };

using MeshId = std::uint32_t;

struct FrameStats {
    int DrawCalls = 0;       // the world's draw calls
    int TotalDrawCalls = 0;  // with sky, effects and the overlay
    std::uint64_t Triangles = 0;
    int ChunksDrawn = 0;
    int HighlightBoxes = 0;  // boxes round targeted voxels
    int MeshesDrawn = 0;     // meshes other than chunks (outlines, models), inset ones included
    double CpuMilliseconds = 0.0;
};

// The drawing service. The OpenGL renderer draws; the null renderer of
// headless runs keeps the same books (uploads, culling, statistics) and
// draws nothing.
class Renderer : public Service {
public:
    int Order() const override { return 1000; }  // renders after every other service

    virtual bool IsNull() const = 0;

    // Textures. 0 is white.
    virtual TextureId CreateTexture(int width, int height, TextureFormat format, std::span<const std::uint8_t> pixels,
                                    bool smooth) = 0;
    virtual void UpdateTexture(TextureId texture, int x, int y, int width, int height,
                               std::span<const std::uint8_t> pixels) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    // The block texture array: layers of 16 x 16 RGBA, indexed by VoxelVertex::layer.
    virtual void SetBlockTextures(int layerCount, std::span<const std::uint8_t> rgbaLayers) = 0;
    // The block faces drawn by code: voxel types take their layers from
    // Add(); what was added goes to the GPU before the next frame.
    virtual BlockTextureAtlas& BlockAtlas() = 0;

    // Screen-space overlay drawn over the world this frame (the UI).
    virtual void SubmitOverlay(const DrawList2D& list) = 0;

    // The view: the scene's active Camera unless one is set here.
    virtual void SetCameraOverride(std::optional<CameraView> view) = 0;
    virtual CameraView CurrentView() const = 0;

    // The streamed world. Meshes queue and go up within the upload budget;
    // ChunkUploaded reports each chunk once it is on the GPU.
    virtual ChunkMeshStore& Chunks() = 0;
    virtual void SetWorldOffset(glm::vec3 offset) = 0;

    // Meshes drawn at a transform (model outlines, held blocks).
    virtual MeshId CreateMesh(const MeshData& mesh) = 0;
    virtual void DestroyMesh(MeshId mesh) = 0;
    // Drawn this frame only.
    virtual void DrawMesh(MeshId mesh, const glm::mat4& transform, MeshPass pass) = 0;
    // Drawn this frame only, over the world in an inset view of its own, at a
    // transform in the view's space; cut-out texels are left out.
    virtual void DrawMeshInset(MeshId mesh, const glm::mat4& transform, const InsetView& view) = 0;

    // Look of the world.
    virtual void SetFog(const FogSettings& fog) = 0;
    virtual const FogSettings& Fog() const = 0;
    virtual void SetSky(const SkySettings& sky) = 0;
    virtual const SkySettings& Sky() const = 0;
    // Views that look down on the ground for what stands there (the map)
    // leave the cloud layer out; the sky keeps its settings meanwhile.
    virtual void ShowClouds(bool shown) = 0;
    virtual void SetWater(const WaterSettings& water) = 0;
    virtual void SetUnderwater(const UnderwaterOverlay& overlay) = 0;

    // Markers, drawn this frame only.
    virtual void DrawBoxHighlight(const BoxHighlight& box) = 0;
    virtual void DrawFlatFrame(const FlatFrame& frame) = 0;
    virtual void DrawCrosshair(const CrosshairStyle& crosshair) = 0;

    virtual ParticleSystem& Particles() = 0;

    virtual FrameStats LastFrameStats() const = 0;

    // Writes the last rendered frame as a PNG; false (logged) when it cannot.
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
};

}  // namespace Engine
