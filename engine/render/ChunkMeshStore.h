#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/ChunkGrid.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDevice.h"
#include "engine/render/RangeAllocator.h"
#include "engine/render/ChunkFace.h"

namespace Engine {

constexpr std::size_t kPassCount = static_cast<std::size_t>(MeshPass::Count);

// The CPU meshes of one chunk, one per pass, as packed faces; positions are
// relative to Origin (the chunk's lowest corner in world space).
struct ChunkMeshSet {
    glm::vec3 Origin{0.0f};
    std::array<FaceMesh, kPassCount> Passes;
    std::size_t Bytes() const;
};

struct IVec3Less {
    bool operator()(const glm::ivec3& a, const glm::ivec3& b) const {
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.z < b.z;
    }
};

// One multi-draw: the visible chunks of a region in one pass. Quad q of the
// shared index buffer draws the corners 4q .. 4q + 3, so a chunk whose faces
// start at face f draws from quad f on: plain index offsets, no base vertex
// (which WebGL2 lacks). Chunks lying end to end in the buffer share a range.
struct RegionDraw {
    GpuBufferId FaceBuffer = 0;
    GpuBufferId IndexBuffer = 0;
    glm::vec3 Origin{0.0f};
    std::vector<std::int32_t> Counts;
    std::vector<std::uintptr_t> IndexByteOffsets;
    std::uint64_t Triangles = 0;
};

struct WorldDrawList {
    std::array<std::vector<RegionDraw>, kPassCount> Passes;
    int ChunksDrawn = 0;
    std::uint64_t Triangles = 0;
    int DrawCalls() const;
};

// Chunk meshes merged into region buffers (8 x 8 x 8 chunks share one face
// buffer per pass; every region shares one index buffer of quads), so the
// world costs one draw call per region and pass however many chunks it holds. Uploads wait in a queue and
// go out nearest first within a byte budget per frame.
class ChunkMeshStore {
public:
    static constexpr int kRegionChunks = 8;

    explicit ChunkMeshStore(MeshDevice& device);
    ~ChunkMeshStore();
    ChunkMeshStore(const ChunkMeshStore&) = delete;
    ChunkMeshStore& operator=(const ChunkMeshStore&) = delete;

    // Replaces what is queued or shown for the chunk.
    void Submit(glm::ivec3 chunk, ChunkMeshSet meshes);
    void Remove(glm::ivec3 chunk);
    void Clear();

    void SetUploadBudget(std::size_t bytesPerFrame) { _budgetBytes = bytesPerFrame; }
    std::size_t UploadBudget() const { return _budgetBytes; }
    // Uploads queued meshes nearest to `viewer` first until the budget is
    // spent (always at least one); returns the chunks that went up.
    std::vector<glm::ivec3> UploadPending(glm::vec3 viewer);

    bool IsUploaded(glm::ivec3 chunk) const { return _resident.count(chunk) > 0; }
    std::size_t PendingCount() const { return _pending.size(); }
    std::size_t ResidentCount() const { return _resident.size(); }
    std::size_t RegionCount() const { return _regions.size(); }

    // The draws of the chunks inside the frustum; `worldOffset` moves the
    // whole world (origin shifts). Opaque chunks go nearest `viewer` first
    // so the depth test rejects what they hide; translucent ones farthest first.
    WorldDrawList BuildDrawList(const Frustum& frustum, glm::vec3 worldOffset = glm::vec3(0.0f),
                                glm::vec3 viewer = glm::vec3(0.0f)) const;

    Event<glm::ivec3> ChunkUploaded;

private:
    struct Slice {
        std::uint32_t FirstFace = 0, FaceCount = 0;
    };
    struct ResidentChunk {
        glm::vec3 Origin{0.0f};
        std::array<Slice, kPassCount> Slices{};
        bool Empty = true;
    };
    struct PassBuffer {
        GpuBufferId Faces = 0;
        RangeAllocator FaceSpace;
        std::uint32_t ChunkCount = 0;
    };
    struct Region {
        glm::vec3 Origin{0.0f};
        std::array<PassBuffer, kPassCount> Passes;
        std::map<glm::ivec3, ResidentChunk, IVec3Less> Chunks;
    };

    static glm::ivec3 RegionOf(glm::ivec3 chunk);
    void Upload(glm::ivec3 chunk, const ChunkMeshSet& meshes);
    void Release(Region& region, ResidentChunk& resident);
    Slice Place(Region& region, std::size_t pass, const FaceMesh& mesh, glm::ivec3 shift);
    void EnsureRoom(PassBuffer& buffer, std::uint32_t faces);
    // The shared quad indices cover at least `faces` faces.
    void EnsureQuadIndices(std::uint32_t faces);
    void DestroyRegion(Region& region);

    MeshDevice& _device;
    std::size_t _budgetBytes = 6u << 20;
    std::map<glm::ivec3, ChunkMeshSet, IVec3Less> _pending;
    std::map<glm::ivec3, glm::ivec3, IVec3Less> _resident;  // chunk -> region
    std::map<glm::ivec3, Region, IVec3Less> _regions;
    std::vector<ChunkFace> _staging;
    GpuBufferId _quadIndices = 0;
    std::uint32_t _quadCapacity = 0;  // faces the shared indices cover
};

}  // namespace Engine
