/*
 * Renders a FramePlan into an offscreen colour and depth target, then copies the picture to the
 * window unless that is offscreen. DrawFrame runs the solid world, sky, translucent layers,
 * markers, particles, insets and 2D overlays in that order, and each step relies on the blend,
 * depth and cull state left by the one before. Steps that change this state put it back before
 * returning. Textures and meshes are handed out as ids and looked up when drawn. ReadPixels and
 * SaveScreenshot read the same target after a frame.
 */
#include "engine/render/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <string>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/CloudMap.h"
#include "engine/render/CubeFaces.h"
#include "engine/render/Shaders.h"

namespace Engine {

namespace {

constexpr int kCloudMapSize = 512;

// Hands the device to the base class as a unique_ptr and keeps a plain pointer for the calls
// MeshDevice lacks, FaceTexture and VertexArrayFor. The pointer is written before bases and
// members are initialized; a default initializer on a GlRenderer member passed here would run
// later and overwrite it.
std::unique_ptr<MeshDevice> MakeDevice(GlMeshDevice*& out) {
    auto device = std::make_unique<GlMeshDevice>();
    out = device.get();
    return device;
}

struct MarkerVertex {
    float x, y, z, u, v;
};

// A unit cube centred on the origin, each face with its own 0..1 square.
std::vector<MarkerVertex> CubeVertices() {
    // Six faces of two triangles give 36 vertices, the count DrawMarkers passes to glDrawArrays.
    // Subtracting 0.5 moves the corners from 0..1 to -0.5..0.5.
    std::vector<MarkerVertex> out;
    for (const auto& face : CubeFaces::Corners) {
        for (std::uint32_t i : CubeFaces::QuadIndices) {
            const auto& p = face[i];
            const auto& uv = CubeFaces::CornerUV[i];
            out.push_back({static_cast<float>(p[0]) - 0.5f, static_cast<float>(p[1]) - 0.5f,
                           static_cast<float>(p[2]) - 0.5f, uv[0], uv[1]});
        }
    }
    return out;
}

GLuint MakeMarkerArray(const std::vector<MarkerVertex>& vertices, GLuint& buffer) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MarkerVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MarkerVertex), nullptr);
    glEnableVertexAttribArray(1);
    // Offset 12 skips x, y and z, three floats of four bytes; a whole vertex takes 20 bytes.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(MarkerVertex), reinterpret_cast<const void*>(12));
    return vao;
}

// The attribute offsets in the constructor are written out by hand from this layout: position at
// 0, corner at 12, colour at 20, size at 24. Reordering or adding fields means changing them there
// too.
struct ParticleVertex {
    float x, y, z;
    float cx, cy;
    std::uint32_t rgba;
    float size;
};

std::uint32_t PackColor(glm::vec4 c) {
    // Clamping keeps a channel inside its byte, and adding 0.5 rounds to nearest: 0.5 becomes 128.
    // Red lands in the lowest byte, so opaque red packs to 0xff0000ff, the order Vertex2D::rgba
    // uses.
    const auto b = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// These helpers set a value on the program in use, not on the shader passed in, so s.Use() has to
// come first. GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
void Uniform(GlShader& s, const char* name, const glm::mat4& m) { glUniformMatrix4fv(s.Uniform(name), 1, GL_FALSE, &m[0][0]); }
void Uniform(GlShader& s, const char* name, glm::vec4 v) { glUniform4f(s.Uniform(name), v.x, v.y, v.z, v.w); }
void Uniform(GlShader& s, const char* name, glm::vec3 v) { glUniform3f(s.Uniform(name), v.x, v.y, v.z); }
void Uniform(GlShader& s, const char* name, glm::vec2 v) { glUniform2f(s.Uniform(name), v.x, v.y); }
void Uniform(GlShader& s, const char* name, float v) { glUniform1f(s.Uniform(name), v); }
void Uniform(GlShader& s, const char* name, int v) { glUniform1i(s.Uniform(name), v); }

}  // namespace

// Needs a current GL context from the start, since the body queries GL and creates its objects
// right away. The offscreen target is not made here; EnsureTarget builds it when the first frame
// gives a size.
GlRenderer::GlRenderer(Runtime& runtime, SdlWindow& window)
    : RendererCore(runtime, MakeDevice(_device)),
      _window(window),
      _overlay("overlay", Shaders::kOverlayVertex, Shaders::kOverlayFragment),
      _world("world", std::string(Shaders::kWorldVertexCommon) + std::string(Shaders::kWorldVertex),
             Shaders::kWorldFragment),
      _worldFaces("world faces", std::string(Shaders::kWorldVertexCommon) + std::string(Shaders::kFaceVertex),
                  Shaders::kWorldFragment),
      _skyShader("sky", Shaders::kScreenVertex, Shaders::kSkyFragment),
      _cloudShader("clouds", Shaders::kScreenVertex, Shaders::kCloudFragment),
      _underwaterShader("underwater", Shaders::kScreenVertex, Shaders::kUnderwaterFragment),
      _marker("marker", Shaders::kMarkerVertex, Shaders::kMarkerFragment),
      _particle("particle", Shaders::kParticleVertex, Shaders::kParticleFragment) {
    Log::info("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    _features = GlFeatures::OfCurrentContext();
    if (!_features.MultiDraw) Log::info("No multi-draw: one draw call per range of chunks");
    // GL otherwise expects rows to start at multiples of four bytes. A single-channel texture 5
    // pixels wide has 5-byte rows, and they would be read skewed under that default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A core profile refuses to draw with no vertex array bound, even when the shader takes no
    // attributes. The full-screen steps bind this empty one.
    glGenVertexArrays(1, &_emptyVertexArray);
    _cubeArray = MakeMarkerArray(CubeVertices(), _cubeBuffer);
    // A unit square in the z = 0 plane, with its corners in the 0, 1, 2, 0, 2, 3 order of
    // CubeFaces::QuadIndices.
    const std::vector<MarkerVertex> quad = {{-0.5f, -0.5f, 0, 0, 0}, {-0.5f, 0.5f, 0, 0, 1}, {0.5f, 0.5f, 0, 1, 1},
                                            {-0.5f, -0.5f, 0, 0, 0}, {0.5f, 0.5f, 0, 1, 1},  {0.5f, -0.5f, 0, 1, 0}};
    _quadArray = MakeMarkerArray(quad, _quadBuffer);

    glGenVertexArrays(1, &_particleArray);
    glBindVertexArray(_particleArray);
    glGenBuffers(1, &_particleBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex), reinterpret_cast<const void*>(20));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<const void*>(24));

    glGenVertexArrays(1, &_overlayArray);
    glBindVertexArray(_overlayArray);
    glGenBuffers(1, &_overlayVertices);
    glGenBuffers(1, &_overlayIndices);
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVertices);
    // The index buffer binding is recorded in the overlay's vertex array, so it has to be bound
    // while that array is. The attribute pointers below likewise remember the vertex buffer bound
    // at this moment.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _overlayIndices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(2);
    // A Vertex2D holds two floats of position and two of texture coordinates, which puts the
    // colour at byte 16. GL_TRUE scales its bytes to 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<const void*>(16));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    GLuint whiteTexture = 0;
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Registered under id 0, which makes it the fallback for refused and unknown textures;
    // UpdateTexture and DestroyTexture leave it alone.
    _textures[kWhiteTexture] = {whiteTexture, GL_RGBA};
    // One white layer until the voxel types give their faces.
    UploadBlockLayers(1, 1, white);

    // The seed is fixed, so the clouds have the same shapes in every run.
    const std::vector<std::uint8_t> clouds = DrawCloudMap(kCloudMapSize, 7u);
    glGenTextures(1, &_cloudMap);
    glBindTexture(GL_TEXTURE_2D, _cloudMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudMapSize, kCloudMapSize, 0, GL_RED, GL_UNSIGNED_BYTE, clouds.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating works without a visible edge because the map's noise lattice wraps at its borders.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// The GL context must still be current here, and also while the base class is destroyed
// afterwards, because GlMeshDevice's destructor makes GL calls too. The target objects are tested
// first since a renderer that drew no frame has none.
GlRenderer::~GlRenderer() {
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t.Name);
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.VertexArray);
        glDeleteBuffers(1, &m.Vertices);
        glDeleteBuffers(1, &m.Indices);
    }
    glDeleteTextures(1, &_blockTextures);
    glDeleteTextures(1, &_cloudMap);
    const GLuint arrays[] = {_emptyVertexArray, _cubeArray, _quadArray, _particleArray, _overlayArray};
    glDeleteVertexArrays(5, arrays);
    const GLuint buffers[] = {_cubeBuffer, _quadBuffer, _particleBuffer, _overlayVertices, _overlayIndices};
    glDeleteBuffers(5, buffers);
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colorTarget) glDeleteTextures(1, &_colorTarget);
    if (_depthTarget) glDeleteRenderbuffers(1, &_depthTarget);
}

TextureId GlRenderer::CreateTexture(int width, int height, TextureFormat format, std::span<const std::uint8_t> pixels,
                                    bool smooth) {
    const std::size_t channels = format == TextureFormat::RGBA8 ? 4 : 1;
    // An empty span is accepted and reserves storage for a later UpdateTexture. Otherwise the span
    // must cover the whole image: 3x3 pixels need 36 bytes as RGBA8 and 9 in a single channel. A
    // refused texture yields the white one, so drawing with the returned id still works.
    if (width <= 0 || height <= 0 ||
        (!pixels.empty() && pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels)) {
        Log::error("Texture {}x{} refused: {} bytes of pixels", width, height, pixels.size());
        return kWhiteTexture;
    }
    GlTexture t;
    t.Format = format == TextureFormat::RGBA8 ? GL_RGBA : GL_RED;
    glGenTextures(1, &t.Name);
    glBindTexture(GL_TEXTURE_2D, t.Name);
    glTexImage2D(GL_TEXTURE_2D, 0, format == TextureFormat::RGBA8 ? GL_RGBA8 : GL_R8, width, height, 0, t.Format,
                 GL_UNSIGNED_BYTE, pixels.empty() ? nullptr : pixels.data());
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Callers get an id of the renderer's own rather than the GL name; the map leads from one to
    // the other.
    const TextureId id = _nextTexture++;
    _textures[id] = t;
    return id;
}

void GlRenderer::UpdateTexture(TextureId texture, int x, int y, int width, int height,
                               std::span<const std::uint8_t> pixels) {
    auto it = _textures.find(texture);
    // Unknown ids are ignored, and so are writes to the shared white texture, which would tint the
    // untextured shapes drawn with it.
    if (it == _textures.end() || texture == kWhiteTexture) return;
    const std::size_t channels = it->second.Format == GL_RGBA ? 4 : 1;
    // The pixels must be in the format the texture was created with; a span too short for the
    // rectangle leaves the texture unchanged.
    if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels) return;
    glBindTexture(GL_TEXTURE_2D, it->second.Name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, it->second.Format, GL_UNSIGNED_BYTE, pixels.data());
}

void GlRenderer::DestroyTexture(TextureId texture) {
    if (texture == kWhiteTexture) return;
    auto it = _textures.find(texture);
    if (it == _textures.end()) return;
    glDeleteTextures(1, &it->second.Name);
    _textures.erase(it);
}

void GlRenderer::SetBlockTextures(int layerCount, std::span<const std::uint8_t> rgbaLayers) {
    // A refused call returns before the upload, so the layers in use stay. Bytes beyond the needed
    // amount are ignored.
    if (layerCount <= 0 || rgbaLayers.size() < static_cast<std::size_t>(layerCount) * kBlockTextureBytes) {
        Log::error("Block textures refused: {} layers in {} bytes", layerCount, rgbaLayers.size());
        return;
    }
    UploadBlockLayers(kBlockTextureSize, layerCount, rgbaLayers.data());
}

void GlRenderer::UploadBlockLayers(int size, int layerCount, const std::uint8_t* pixels) {
    // The array is rebuilt whole, as its size and layer count may both differ from the last one.
    // Its GL name can change with that, which is why the world passes bind _blockTextures afresh
    // rather than remember it.
    if (_blockTextures) glDeleteTextures(1, &_blockTextures);
    glGenTextures(1, &_blockTextures);
    glBindTexture(GL_TEXTURE_2D_ARRAY, _blockTextures);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, layerCount, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // In an array texture the mip levels shrink within a layer and do not mix neighbouring layers,
    // so one block's colours cannot bleed into another's as they could in an atlas.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Sampling goes no further than level 4, where a side is a sixteenth of its full length.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 4);
}

MeshId GlRenderer::CreateMesh(const MeshData& mesh) {
    GlMesh m;
    glGenVertexArrays(1, &m.VertexArray);
    // Bound first so that the attribute layout and the index buffer below are recorded in it. It
    // is unbound again at the end, or the next index buffer bound elsewhere would replace this
    // mesh's own.
    glBindVertexArray(m.VertexArray);
    glGenBuffers(1, &m.Vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(VoxelVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    GlMeshDevice::DescribeVoxelVertex(m.Vertices);
    glGenBuffers(1, &m.Indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    // An empty mesh still gets an id, with a count of 0, and the draw loops skip it.
    m.IndexCount = static_cast<GLsizei>(mesh.indices.size());
    const MeshId id = _nextMesh++;
    _meshes[id] = m;
    return id;
}

void GlRenderer::DestroyMesh(MeshId mesh) {
    auto it = _meshes.find(mesh);
    // Destroying an unknown id does nothing. A draw that still names a destroyed mesh is harmless
    // too, because the draw loops look the id up and pass over it when it is missing.
    if (it == _meshes.end()) return;
    glDeleteVertexArrays(1, &it->second.VertexArray);
    glDeleteBuffers(1, &it->second.Vertices);
    glDeleteBuffers(1, &it->second.Indices);
    _meshes.erase(it);
}

void GlRenderer::EnsureTarget(int width, int height) {
    // Runs at the start of each frame and returns early while the size is unchanged. On a resize
    // the framebuffer object is kept, and new colour and depth storage is attached to it.
    if (_framebuffer && width == _targetWidth && height == _targetHeight) return;
    if (!_framebuffer) glGenFramebuffers(1, &_framebuffer);
    if (_colorTarget) glDeleteTextures(1, &_colorTarget);
    if (_depthTarget) glDeleteRenderbuffers(1, &_depthTarget);
    glGenTextures(1, &_colorTarget);
    glBindTexture(GL_TEXTURE_2D, _colorTarget);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &_depthTarget);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthTarget);
    // Depth and stencil share one format, hence the combined attachment point below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTarget, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthTarget);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("The offscreen frame target is incomplete");
    }
    _targetWidth = width;
    _targetHeight = height;
}

int GlRenderer::DrawFrame(const FramePlan& plan) {
    // A window can report a size of 0, for instance when minimized. At least one pixel keeps the
    // target valid, as a framebuffer with a zero-sized attachment is incomplete and EnsureTarget
    // would throw.
    const int width = std::max(1, _window.DrawableWidth());
    const int height = std::max(1, _window.DrawableHeight());
    EnsureTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, width, height);
    // glClear obeys both the scissor rectangle and the depth mask. With either left restrictive,
    // part of the last frame's colour or its depth values would survive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int calls = 0;

    glEnable(GL_DEPTH_TEST);
    // Lets a fragment exactly at the far plane through: its depth of 1.0 equals the cleared value,
    // and GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Block faces wind clockwise seen from outside. Leaves and glass show
    // their far faces through their holes; plants, water and outlines are
    // seen from both sides.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    calls += DrawWorldPass(plan, MeshPass::Opaque);
    glDisable(GL_CULL_FACE);
    calls += DrawWorldPass(plan, MeshPass::Cutout);
    calls += DrawWorldPass(plan, MeshPass::Plants);
    // The sky after the solid world: it shades only the pixels left uncovered.
    DrawSky(plan);
    // DrawSky returns nothing, so its one draw is counted here.
    ++calls;

    glEnable(GL_BLEND);
    // Alpha has its own factors so the target stays opaque. A surface of alpha 0.25 over alpha 1
    // gives 0.25 + 0.75 = 1; with the colour factors it would be 0.0625 + 0.75 = 0.8125.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent surfaces are still tested against the solid world but leave no depth, so one of
    // them cannot hide another drawn after it.
    glDepthMask(GL_FALSE);
    calls += DrawWorldPass(plan, MeshPass::Water);
    // After the water, so from above the layer the clouds lie over the sea.
    calls += DrawClouds(plan);
    calls += DrawWorldPass(plan, MeshPass::Outline);
    calls += DrawMarkers(plan);
    calls += DrawParticles(plan);
    calls += DrawInsets(plan);

    // The remaining steps cover the picture in the order they are drawn, whatever the depth buffer
    // holds. Crosshairs come before the overlays, so the UI lies on top of them.
    glDisable(GL_DEPTH_TEST);
    calls += DrawUnderwater(plan);
    for (const CrosshairStyle& c : *plan.Crosshairs) calls += DrawOverlay(CrosshairGeometry(c), c.InvertColors);
    for (const DrawList2D& list : *plan.Overlays) calls += DrawOverlay(list, false);
    // The last overlay command may have left its clip rectangle active. The copy to the window
    // obeys the scissor test too, and would be cut down to that rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);

    if (!_window.Offscreen()) {
        // Nobody sees an offscreen window: screenshots read the target itself.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // From here on ReadPixels and SaveScreenshot have a picture to work with.
    _hasFrame = true;
    return calls;
}

void GlRenderer::DrawSky(const FramePlan& plan) {
    // The sky must not leave depth behind, or the water and clouds drawn next would be tested
    // against it. The mask is restored at the end of the method.
    glDepthMask(GL_FALSE);
    _skyShader.Use();
    // The inverse matrix turns a point on the screen back into a place in the world, from which a
    // view direction can be had without any sky geometry.
    Uniform(_skyShader, "uInverseViewProjection", glm::inverse(plan.View.ViewProjection()));
    Uniform(_skyShader, "uZenith", _sky.ZenithColor);
    // The horizon takes the fog's colour so far land melts into the sky.
    Uniform(_skyShader, "uHorizon", _fog.Enabled ? _fog.Color : _sky.HorizonColor);
    // Below the horizon too: past the loaded world, fogged land and sky meet without a seam.
    Uniform(_skyShader, "uGround", _fog.Enabled ? _fog.Color : _sky.GroundColor);
    Uniform(_skyShader, "uSunDirection", _sky.SunDirection);
    Uniform(_skyShader, "uSunColor", _sky.SunColor);
    Uniform(_skyShader, "uSunSize", _sky.SunSize);
    glBindVertexArray(_emptyVertexArray);
    // Three vertices are enough: one triangle larger than the screen covers it without the
    // diagonal seam of two.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

int GlRenderer::DrawClouds(const FramePlan& plan) {
    // The plan decides whether clouds are drawn at all. The step relies on blending being on and
    // depth writes being off, as DrawFrame has set them.
    if (!plan.DrawClouds) return 0;
    const CloudLayer& c = _sky.Clouds;
    _cloudShader.Use();
    Uniform(_cloudShader, "uInverseViewProjection", glm::inverse(plan.View.ViewProjection()));
    Uniform(_cloudShader, "uViewProjection", plan.View.ViewProjection());
    Uniform(_cloudShader, "uCameraPosition", plan.View.Position);
    Uniform(_cloudShader, "uMapOrigin", plan.CloudMapOrigin);
    // The settings are bounded here rather than where they are assigned: a tile size of 0 becomes
    // 1, so it can serve as a divisor.
    Uniform(_cloudShader, "uTileSize", std::max(c.TileSize, 1.0f));
    Uniform(_cloudShader, "uHeight", c.Height);
    Uniform(_cloudShader, "uCover", std::clamp(c.Cover, 0.0f, 1.0f));
    Uniform(_cloudShader, "uOpacity", std::clamp(c.Opacity, 0.0f, 1.0f));
    // The fade ends at least one unit after it starts. A start of 300 with an end of 200 is sent
    // as 300 and 301, so the range is neither empty nor reversed.
    Uniform(_cloudShader, "uFade", glm::vec2(c.FadeStart, std::max(c.FadeEnd, c.FadeStart + 1.0f)));
    Uniform(_cloudShader, "uLitColor", c.LitColor);
    Uniform(_cloudShader, "uShadeColor", c.ShadeColor);
    // Far clouds go the way far land goes: into the fog's colour at the horizon.
    Uniform(_cloudShader, "uHazeColor", _fog.Enabled ? _fog.Color : _sky.HorizonColor);
    Uniform(_cloudShader, "uCloudMap", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _cloudMap);
    glBindVertexArray(_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return 1;
}

// Shared by the two world shaders, which take the same uniforms and differ in where their vertices
// come from. It also makes the shader current, so the caller can set uModel straight afterwards.
void GlRenderer::SetWorldUniforms(GlShader& shader, const FramePlan& plan, MeshPass pass) {
    shader.Use();
    Uniform(shader, "uViewProjection", plan.View.ViewProjection());
    Uniform(shader, "uTime", plan.Time);
    Uniform(shader, "uWaveAmplitude", _water.WaveAmplitude);
    Uniform(shader, "uSkyLight", 1.0f);
    Uniform(shader, "uPass", static_cast<int>(pass));
    Uniform(shader, "uCameraPosition", plan.View.Position);
    // Decided by the camera's height alone, for the whole view.
    const bool under = _underwater.Enabled && plan.View.Position.y < _underwater.WaterLevel;
    if (under) {
        // Under water the view closes in to the liquid's own murk.
        const float d = std::min(_fog.Distance, 48.0f);
        Uniform(shader, "uFogParameters", FogSettings::ParametersFor(d, 0.1f));
        Uniform(shader, "uFogColor", glm::vec3(_underwater.FogColor));
    } else {
        Uniform(shader, "uFogParameters", _fog.Enabled ? _fog.Parameters : glm::vec4(0.0f));
        Uniform(shader, "uFogColor", _fog.Color);
    }
    Uniform(shader, "uWaterColor", _water.Color);
    Uniform(shader, "uCausticsLevel", _underwater.Enabled ? _underwater.CausticsLevel : -99999.0f);
    Uniform(shader, "uBlocks", 0);
    // Block layers sit in texture unit 0 and face data in unit 1. The two need separate units, as
    // GL does not allow samplers of different types to share one within a program.
    Uniform(shader, "uFaces", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, _blockTextures);
}

int GlRenderer::DrawWorldPass(const FramePlan& plan, MeshPass pass) {
    const auto& regions = plan.World.Passes[static_cast<std::size_t>(pass)];
    bool anyMesh = false;
    for (const MeshDraw& m : *plan.Meshes) anyMesh = anyMesh || m.Pass == pass;
    // Leaves before any shader or texture is bound when the pass has neither regions nor single
    // meshes.
    if (regions.empty() && !anyMesh) return 0;
    int calls = 0;
    std::vector<const RegionDraw*> order;
    // Pointers are sorted instead of the draws themselves, because the plan is const and a
    // RegionDraw carries two vectors.
    for (const RegionDraw& d : regions) order.push_back(&d);
    // Near regions first for opaque passes (early depth rejection); far ones
    // first for translucent passes so near surfaces blend over them.
    const bool backToFront = pass == MeshPass::Water || pass == MeshPass::Outline;
    const glm::vec3 eye = plan.View.Position;
    // Half a region's side. Added to Origin it gives the centre, so distances are not biased
    // towards a region's low corner.
    const float half = static_cast<float>(ChunkMeshStore::kRegionChunks * ChunkSize) * 0.5f;
    std::sort(order.begin(), order.end(), [&](const RegionDraw* a, const RegionDraw* b) {
        const glm::vec3 da = a->Origin + half - eye, db = b->Origin + half - eye;
        // Squared distances order the same way as true ones and save the square roots. Both
        // comparisons are strict, as std::sort requires for equal elements.
        return backToFront ? glm::dot(da, da) > glm::dot(db, db) : glm::dot(da, da) < glm::dot(db, db);
    });
    if (!order.empty()) SetWorldUniforms(_worldFaces, plan, pass);
    for (const RegionDraw* d : order) {
        // Face positions are relative to the region, so one translation per region places its
        // chunks.
        Uniform(_worldFaces, "uModel", glm::translate(glm::mat4(1.0f), d->Origin));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _device->FaceTexture(d->FaceBuffer));
        // Unit 0 is made active again because other code, such as the overlay and particle steps,
        // expects later texture binds to land there.
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(_device->VertexArrayFor(d->FaceBuffer, d->IndexBuffer));
        if (_features.MultiDraw) {
            // The vector is a member so its memory is reused from draw to draw. GL wants the byte
            // offsets in the form of pointers, hence the conversion.
            _offsets.clear();
            for (std::uintptr_t o : d->IndexByteOffsets) _offsets.push_back(reinterpret_cast<const void*>(o));
            MultiDrawElements(GL_TRIANGLES, d->Counts.data(), GL_UNSIGNED_INT, _offsets.data(),
                              static_cast<GLsizei>(d->Counts.size()));
        } else {
            // The same ranges as in the multi-draw, one call at a time, with the same picture as
            // the result.
            for (std::size_t i = 0; i < d->Counts.size(); ++i) {
                glDrawElements(GL_TRIANGLES, d->Counts[i], GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(d->IndexByteOffsets[i]));
            }
        }
        // A region with five ranges counts as one call with multi-draw and as five without it.
        calls += _features.MultiDraw ? 1 : static_cast<int>(d->Counts.size());
    }
    // Regions pull their faces from a texture while single meshes use vertex attributes, so the
    // second group needs the other shader and its own set of uniforms.
    if (anyMesh) SetWorldUniforms(_world, plan, pass);
    for (const MeshDraw& m : *plan.Meshes) {
        if (m.Pass != pass) continue;
        auto it = _meshes.find(m.Mesh);
        if (it == _meshes.end() || it->second.IndexCount == 0) continue;
        Uniform(_world, "uModel", m.Transform);
        glBindVertexArray(it->second.VertexArray);
        glDrawElements(GL_TRIANGLES, it->second.IndexCount, GL_UNSIGNED_INT, nullptr);
    }
    return calls;
}

int GlRenderer::DrawMarkers(const FramePlan& plan) {
    if (plan.Boxes->empty() && plan.Frames->empty()) return 0;
    int calls = 0;
    _marker.Use();
    Uniform(_marker, "uViewProjection", plan.View.ViewProjection());
    // Negative offsets pull the markers slightly towards the eye, so a frame lying flat on a block
    // face wins the depth test instead of flickering against it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(_cubeArray);
    for (const BoxHighlight& box : *plan.Boxes) {
        // Seen from inside (the water cell a swimmer's eye is in), a box's
        // fixed-width edges would run as bright bars across the whole view.
        if (box.Surrounds(plan.View.Position, plan.View.NearClip)) continue;
        // A hair larger than the cell so the faces do not fight the block's.
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), box.Center) * glm::mat4_cast(box.Rotation) *
                                glm::scale(glm::mat4(1.0f), box.Size * 1.004f);
        Uniform(_marker, "uModel", model);
        Uniform(_marker, "uColor", box.Color);
        // An edge is at least half a pixel wide, so a width of 0 still leaves a visible outline.
        Uniform(_marker, "uEdgePixels", std::max(0.5f, box.EdgeWidth));
        Uniform(_marker, "uFillAlpha", box.FillAlpha);
        glDrawArrays(GL_TRIANGLES, 0, 36);
        ++calls;
    }
    glBindVertexArray(_quadArray);
    for (const FlatFrame& frame : *plan.Frames) {
        const glm::vec3 sx = glm::vec3(frame.Transform[0]), sy = glm::vec3(frame.Transform[1]);
        const float lx = std::max(glm::length(sx), 1e-4f), ly = std::max(glm::length(sy), 1e-4f);
        // The border has one width in world units on all four sides. A frame 2 wide and 1 high
        // with a fraction of 0.1 gets a border of 0.1, sent as 0.05 of its width and 0.1 of its
        // height. The lower bound on the lengths avoids dividing by zero for a collapsed
        // transform.
        const float border = frame.BorderFraction * std::min(lx, ly);
        Uniform(_marker, "uModel", frame.Transform);
        Uniform(_marker, "uColor", frame.Color);
        // Switches off the pixel-wide edge that the boxes above left set in the shared marker
        // shader.
        Uniform(_marker, "uEdgePixels", 0.0f);
        Uniform(_marker, "uEdgeFraction", glm::vec2(border / lx, border / ly));
        Uniform(_marker, "uFillAlpha", frame.FillAlpha);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++calls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return calls;
}

int GlRenderer::DrawParticles(const FramePlan& plan) {
    if (plan.Particles->empty()) return 0;
    // Two lists, because the kinds need different blending and so cannot share a draw call.
    std::vector<ParticleVertex> chips, glows;
    const float corners[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (const Particle& p : *plan.Particles) {
        glm::vec4 color = p.Color;
        // Runs from 1 at birth to 0 at the end of life. Halfway through, a glowing particle has
        // half its alpha at full size, while a chip keeps its alpha and shrinks to 0.75 of its
        // size; chips end at half size.
        const float fade = 1.0f - std::clamp(p.Age / p.Life, 0.0f, 1.0f);
        if (p.Glows) color.a *= fade;
        auto& target = p.Glows ? glows : chips;
        for (const auto& c : corners)
            target.push_back({p.Position.x, p.Position.y, p.Position.z, c[0], c[1], PackColor(color),
                              p.Size * (p.Glows ? 1.0f : 0.5f + 0.5f * fade)});
    }
    _particle.Use();
    Uniform(_particle, "uViewProjection", plan.View.ViewProjection());
    // The camera's own axes in world space, from which the six corner vertices of a particle can
    // be spread into a square facing the viewer.
    Uniform(_particle, "uCameraRight", plan.View.Rotation * glm::vec3(1, 0, 0));
    Uniform(_particle, "uCameraUp", plan.View.Rotation * glm::vec3(0, 1, 0));
    glBindVertexArray(_particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    int calls = 0;
    const auto draw = [&](const std::vector<ParticleVertex>& v, bool glow) {
        if (v.empty()) return;
        // Gives the buffer fresh contents for each list. The chips' draw has already been issued,
        // and GL keeps its data intact when the glows replace it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(ParticleVertex)), v.data(),
                     GL_STREAM_DRAW);
        Uniform(_particle, "uGlow", glow ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
        ++calls;
    };
    draw(chips, false);
    // Plain addition, so overlapping glows brighten one another and the order they are drawn in
    // does not matter. The usual blending is set again below for the steps that follow.
    glBlendFunc(GL_ONE, GL_ONE);
    draw(glows, true);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return calls;
}

int GlRenderer::DrawInsets(const FramePlan& plan) {
    if (plan.InsetMeshes->empty()) return 0;
    // Over all the world drew: its depth no longer counts.
    glDepthMask(GL_TRUE);
    // The depth mask had to be turned on first, since clearing obeys it. The clear comes before
    // the scissor test is enabled, so it covers the whole target.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    // Insets are drawn like solid geometry: no blending, depth written, back faces dropped by the
    // winding set in DrawFrame.
    glEnable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    _world.Use();
    Uniform(_world, "uTime", plan.Time);
    Uniform(_world, "uWaveAmplitude", 0.0f);
    // The cut-out pass leaves out the holes of leaves and glass.
    Uniform(_world, "uPass", static_cast<int>(MeshPass::Cutout));
    Uniform(_world, "uCameraPosition", glm::vec3(0.0f));
    // The fog parameters are the same zeros SetWorldUniforms sends when fog is off, so an inset
    // looks the same whatever the weather in the world.
    Uniform(_world, "uFogParameters", glm::vec4(0.0f));
    Uniform(_world, "uFogColor", _fog.Color);
    Uniform(_world, "uWaterColor", _water.Color);
    Uniform(_world, "uCausticsLevel", -99999.0f);
    Uniform(_world, "uBlocks", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, _blockTextures);
    // Inset rectangles are given in logical screen units while the viewport wants target pixels. A
    // target 1600 wide over a screen of 800 gives a factor of 2.
    const float scaleX = static_cast<float>(_targetWidth) / static_cast<float>(std::max(1, _runtime.Screen().Width));
    const float scaleY = static_cast<float>(_targetHeight) / static_cast<float>(std::max(1, _runtime.Screen().Height));
    int calls = 0;
    for (const InsetMeshDraw& draw : *plan.InsetMeshes) {
        auto it = _meshes.find(draw.Mesh);
        if (it == _meshes.end() || it->second.IndexCount == 0) continue;
        const InsetView& view = draw.View;
        const int x = static_cast<int>(view.Min.x * scaleX);
        // The viewport counts from the bottom and the inset from the top, so y is taken from the
        // rectangle's lower edge. With a height of 720, a scale of 1, Min.y = 10 and Size.y = 100,
        // it becomes 720 - 110 = 610.
        const int y = static_cast<int>(static_cast<float>(_targetHeight) - (view.Min.y + view.Size.y) * scaleY);
        const int w = std::max(1, static_cast<int>(view.Size.x * scaleX));
        const int h = std::max(1, static_cast<int>(view.Size.y * scaleY));
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        Uniform(_world, "uViewProjection", view.Projection());
        Uniform(_world, "uModel", draw.Transform);
        Uniform(_world, "uSkyLight", view.SkyLight);
        glBindVertexArray(it->second.VertexArray);
        glDrawElements(GL_TRIANGLES, it->second.IndexCount, GL_UNSIGNED_INT, nullptr);
        ++calls;
    }
    // Returns to the full view and to the translucent state DrawFrame had set, as the later steps
    // are written for that.
    glViewport(0, 0, _targetWidth, _targetHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    return calls;
}

int GlRenderer::DrawUnderwater(const FramePlan& plan) {
    // Depends on the setting and not on the camera's height: the step also runs above the surface.
    // The shader receives the water level and wave height, so it can tell wet pixels from dry
    // ones.
    if (!_underwater.Enabled) return 0;
    _underwaterShader.Use();
    Uniform(_underwaterShader, "uInverseViewProjection", glm::inverse(plan.View.ViewProjection()));
    Uniform(_underwaterShader, "uDiveColor", _underwater.DiveColor);
    Uniform(_underwaterShader, "uWaterLevel", _underwater.WaterLevel);
    Uniform(_underwaterShader, "uWaveAmplitude", _underwater.WaveAmplitude);
    Uniform(_underwaterShader, "uTime", plan.Time);
    glBindVertexArray(_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return 1;
}

DrawList2D GlRenderer::CrosshairGeometry(const CrosshairStyle& style) const {
    DrawList2D list;
    const float arm = 11.0f * style.Scale, thick = 1.5f * style.Scale;
    // Inverting needs white, because the blend multiplies the source colour by one minus what is
    // already there; the style's own colour would dim the result.
    const std::uint32_t rgba = style.InvertColors ? 0xffffffffu : PackColor(style.Color);
    const glm::vec2 c = style.ScreenPosition;
    // One full horizontal bar, then the vertical one in two pieces that stop at it. At scale 1 the
    // bar is 22 by 3 and the pieces are 9.5 high. Three parts that do not overlap matter when
    // inverting: a centre covered twice would be inverted twice and show the original colour.
    list.AddRect(c.x - arm, c.y - thick, c.x + arm, c.y + thick, rgba);
    list.AddRect(c.x - thick, c.y - arm, c.x + thick, c.y - thick, rgba);
    list.AddRect(c.x - thick, c.y + thick, c.x + thick, c.y + arm, rgba);
    // A single command covers the 18 indices of the three rectangles.
    list.commands.push_back({kWhiteTexture, 0, static_cast<std::uint32_t>(list.indices.size())});
    return list;
}

int GlRenderer::DrawOverlay(const DrawList2D& list, bool invert) {
    if (list.commands.empty() || list.vertices.empty()) return 0;
    const float logicalW = static_cast<float>(std::max(1, _runtime.Screen().Width));
    const float logicalH = static_cast<float>(std::max(1, _runtime.Screen().Height));
    const float scaleX = static_cast<float>(_targetWidth) / logicalW, scaleY = static_cast<float>(_targetHeight) / logicalH;
    _overlay.Use();
    // The vertices stay in logical units and the shader gets the logical size to map them; only
    // the clip rectangles need scaling to target pixels.
    Uniform(_overlay, "uScreenSize", glm::vec2(logicalW, logicalH));
    Uniform(_overlay, "uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_overlayArray);
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                 list.vertices.data(), GL_STREAM_DRAW);
    // Must follow the binding of the overlay's vertex array, since an index buffer binding changes
    // whichever array is current.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _overlayIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * 4), list.indices.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    if (invert) {
        // The result is source times (1 - target): white over 0.2 gives 0.8. The old colour is
        // dropped by GL_ZERO, having already entered through the source factor.
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    int calls = 0;
    for (const DrawCommand2D& cmd : list.commands) {
        // Skips a command with nothing to draw or whose range ends beyond the index list; the
        // other commands are still drawn, in list order.
        if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > list.indices.size()) continue;
        if (cmd.clip) {
            glEnable(GL_SCISSOR_TEST);
            const int x = static_cast<int>(cmd.clipX * scaleX);
            const int y = static_cast<int>(static_cast<float>(_targetHeight) - (cmd.clipY + cmd.clipH) * scaleY);
            // GL rejects a negative scissor size, so an inverted clip rectangle is cut to 0 and
            // hides its command entirely.
            glScissor(x, y, std::max(0, static_cast<int>(cmd.clipW * scaleX)),
                      std::max(0, static_cast<int>(cmd.clipH * scaleY)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        auto tex = _textures.find(cmd.texture);
        // A texture destroyed while a list still names it is replaced by the white one, which
        // leaves the vertex colour.
        glBindTexture(GL_TEXTURE_2D, tex == _textures.end() ? _textures[kWhiteTexture].Name : tex->second.Name);
        Uniform(_overlay, "uAlphaTexture", cmd.alphaTexture ? 1 : 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::uintptr_t{cmd.firstIndex} * 4u));
        ++calls;
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return calls;
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int& width, int& height) {
    width = _targetWidth;
    height = _targetHeight;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // With no frame drawn yet the buffer is returned as zeros, so callers that must tell the
    // difference check _hasFrame first, as SaveScreenshot does.
    if (!_hasFrame) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in. With five rows, 0 trades with 4 and 1 with 3, and the middle
    // row stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Needed after an inverted crosshair: its blend also multiplies alpha by one minus the
    // target's, which turns 1 into 0 and would leave a transparent cross in the image.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the frame is opaque
    return pixels;
}

bool GlRenderer::SaveScreenshot(const std::filesystem::path& file) {
    if (!_hasFrame) {
        Log::error("Cannot write the screenshot {}: no frame has been rendered yet", file.string());
        return false;
    }
    int width = 0, height = 0;
    const auto pixels = ReadPixels(width, height);
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing as a result, writing the
    // file fails and that is logged below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // stb reports failure as 0. The last argument is the length of a row in bytes, four per pixel
    // with no padding, matching what ReadPixels returns.
    if (stbi_write_png(file.string().c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        Log::error("Cannot write the screenshot {}", file.string());
        return false;
    }
    Log::info("Screenshot {} ({}x{})", file.string(), width, height);
    return true;
}

}  // namespace Engine
