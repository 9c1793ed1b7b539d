#pragma once
#include "engine/render/Gl.h"

#include <map>
#include <utility>

#include "engine/render/MeshDevice.h"

namespace Engine {

// Region buffers as GL buffer objects, with one vertex array per pair of
// face and index buffer (made on first draw, dropped when either goes).
// A face buffer has a texture beside it (RGBA32UI, one face per texel,
// kFaceTextureWidth to a row) that the world's vertex shader reads faces
// from: GLSL ES 3.00 has no storage buffers. The texture is refreshed from
// the buffer, on the GPU, wherever the buffer is written.
class GlMeshDevice final : public MeshDevice {
public:
    ~GlMeshDevice() override;
    GpuBufferId CreateBuffer(GpuBufferKind kind, std::size_t bytes) override;
    GpuBufferId GrowBuffer(GpuBufferId buffer, GpuBufferKind kind, std::size_t keepBytes, std::size_t newBytes) override;
    void WriteBuffer(GpuBufferId buffer, GpuBufferKind kind, std::size_t offset,
                     std::span<const std::byte> bytes) override;
    void DestroyBuffer(GpuBufferId buffer) override;

    GLuint VertexArrayFor(GpuBufferId faces, GpuBufferId indices);
    GLuint FaceTexture(GpuBufferId faces) const;
    // The VoxelVertex layout on the bound vertex array.
    static void DescribeVoxelVertex(GLuint vertexBuffer);

private:
    void DropVertexArrays(GpuBufferId buffer);
    // Copies the face rows holding bytes [from, to) of the buffer into its texture.
    void RefreshFaceRows(GpuBufferId buffer, std::size_t from, std::size_t to);
    struct FaceTextureInfo {
        GLuint Texture = 0;
        int Rows = 0;
    };
    std::map<std::pair<GpuBufferId, GpuBufferId>, GLuint> _vertexArrays;
    std::map<GpuBufferId, FaceTextureInfo> _faceTextures;
};

}  // namespace Engine
