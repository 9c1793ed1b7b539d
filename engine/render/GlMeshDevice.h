#pragma once
#include <epoxy/gl.h>

#include <map>
#include <utility>

#include "engine/render/MeshDevice.h"

namespace Engine {

// Region buffers as GL buffer objects, with one vertex array per pair of
// vertex and index buffer (made on first draw, dropped when either goes).
class GlMeshDevice final : public MeshDevice {
public:
    ~GlMeshDevice() override;
    GpuBufferId CreateBuffer(GpuBufferKind kind, std::size_t bytes) override;
    GpuBufferId GrowBuffer(GpuBufferId buffer, GpuBufferKind kind, std::size_t keepBytes, std::size_t newBytes) override;
    void WriteBuffer(GpuBufferId buffer, GpuBufferKind kind, std::size_t offset,
                     std::span<const std::byte> bytes) override;
    void DestroyBuffer(GpuBufferId buffer) override;

    GLuint VertexArrayFor(GpuBufferId vertices, GpuBufferId indices);
    // The VoxelVertex layout on the bound vertex array.
    static void DescribeVoxelVertex(GLuint vertexBuffer);

private:
    void DropVertexArrays(GpuBufferId buffer);
    std::map<std::pair<GpuBufferId, GpuBufferId>, GLuint> _vertexArrays;
};

}  // namespace Engine
