#pragma once
#include "engine/render/Gl.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/GlFeatures.h"
#include "engine/render/GlMeshDevice.h"
#include "engine/render/GlShader.h"
#include "engine/render/RendererCore.h"

namespace Engine {

class SdlWindow;

// OpenGL 3.3 core renderer. Each frame goes to an offscreen target (colour
// and depth) that is then copied to the window, so screenshots read the
// same pixels in a window and headless.
class GlRenderer final : public RendererCore {
public:
    // The window's context must be current. Throws std::runtime_error when a
    // shader does not build.
    GlRenderer(Runtime& runtime, SdlWindow& window);
    ~GlRenderer() override;

    bool IsNull() const override { return false; }
    TextureId CreateTexture(int width, int height, TextureFormat format, std::span<const std::uint8_t> pixels,
                            bool smooth) override;
    void UpdateTexture(TextureId texture, int x, int y, int width, int height,
                       std::span<const std::uint8_t> pixels) override;
    void DestroyTexture(TextureId texture) override;
    void SetBlockTextures(int layerCount, std::span<const std::uint8_t> rgbaLayers) override;
    MeshId CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshId mesh) override;
    bool SaveScreenshot(const std::filesystem::path& file) override;

    // The last frame's pixels, RGBA rows from the top.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height);

protected:
    int DrawFrame(const FramePlan& plan) override;

private:
    struct GlTexture {
        GLuint Name = 0;
        GLenum Format = GL_RGBA;
    };
    struct GlMesh {
        GLuint VertexArray = 0, Vertices = 0, Indices = 0;
        GLsizei IndexCount = 0;
    };

    void EnsureTarget(int width, int height);
    void UploadBlockLayers(int size, int layerCount, const std::uint8_t* pixels);
    void DrawSky(const FramePlan& plan);
    int DrawClouds(const FramePlan& plan);
    int DrawWorldPass(const FramePlan& plan, MeshPass pass);
    int DrawMarkers(const FramePlan& plan);
    int DrawParticles(const FramePlan& plan);
    int DrawInsets(const FramePlan& plan);
    int DrawUnderwater(const FramePlan& plan);
    int DrawOverlay(const DrawList2D& list, bool invert);
    DrawList2D CrosshairGeometry(const CrosshairStyle& style) const;
    void SetWorldUniforms(GlShader& shader, const FramePlan& plan, MeshPass pass);

    SdlWindow& _window;
    GlMeshDevice* _device;
    // _world draws meshes of vertices, _worldFaces the chunks' packed faces.
    // The interface's program first: the first frame needs only it, and the
    // driver may finish the programs in the order they were given.
    GlShader _overlay, _world, _worldFaces, _skyShader, _cloudShader, _underwaterShader, _marker, _particle;
    GLuint _blockTextures = 0;
    GLuint _cloudMap = 0;
    std::unordered_map<TextureId, GlTexture> _textures;
    TextureId _nextTexture = 1;
    std::unordered_map<MeshId, GlMesh> _meshes;
    MeshId _nextMesh = 1;
    GLuint _emptyVertexArray = 0;
    GLuint _cubeArray = 0, _cubeBuffer = 0, _quadArray = 0, _quadBuffer = 0;
    GLuint _particleArray = 0, _particleBuffer = 0;
    GLuint _overlayArray = 0, _overlayVertices = 0, _overlayIndices = 0;
    GLuint _framebuffer = 0, _colorTarget = 0, _depthTarget = 0;
    int _targetWidth = 0, _targetHeight = 0;
    bool _hasFrame = false;
    std::vector<const void*> _offsets;
    GlFeatures _features;
};

}  // namespace Engine
