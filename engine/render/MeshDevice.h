#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace Engine {

using GpuBufferId = std::uint32_t;
// Faces: packed chunk faces (ChunkFace), read by the vertex shader by index.
enum class GpuBufferKind : std::uint8_t { Vertices, Indices, Faces };

// Where mesh bytes go: GL buffers in a window, nowhere in headless runs.
// The chunk store above it does the same work either way, so the upload
// path is measured and tested without a GPU.
class MeshDevice {
public:
    virtual ~MeshDevice() = default;
    virtual GpuBufferId CreateBuffer(GpuBufferKind kind, std::size_t bytes) = 0;
    // A larger buffer holding the first `keepBytes` of the old one; the old one is gone.
    virtual GpuBufferId GrowBuffer(GpuBufferId buffer, GpuBufferKind kind, std::size_t keepBytes,
                                   std::size_t newBytes) = 0;
    virtual void WriteBuffer(GpuBufferId buffer, GpuBufferKind kind, std::size_t offset,
                             std::span<const std::byte> bytes) = 0;
    virtual void DestroyBuffer(GpuBufferId buffer) = 0;
};

class NullMeshDevice final : public MeshDevice {
public:
    GpuBufferId CreateBuffer(GpuBufferKind, std::size_t) override { return ++_next; }
    GpuBufferId GrowBuffer(GpuBufferId, GpuBufferKind, std::size_t, std::size_t) override { return ++_next; }
    void WriteBuffer(GpuBufferId, GpuBufferKind, std::size_t, std::span<const std::byte> bytes) override {
        BytesWritten += bytes.size();
    }
    void DestroyBuffer(GpuBufferId) override {}
    std::size_t BytesWritten = 0;

private:
    GpuBufferId _next = 0;
};

}  // namespace Engine
