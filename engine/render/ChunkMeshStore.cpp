#include "engine/render/ChunkMeshStore.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Engine {

namespace {
constexpr std::uint32_t kMinVertices = 1u << 14;
constexpr std::uint32_t kMinIndices = 1u << 15;

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

std::uint32_t Grown(std::uint32_t capacity, std::uint32_t needed, std::uint32_t minimum) {
    std::uint64_t next = std::max<std::uint64_t>(capacity, minimum);
    while (next < static_cast<std::uint64_t>(capacity) + needed) next *= 2;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(next, std::numeric_limits<std::uint32_t>::max()));
}
}  // namespace

std::size_t ChunkMeshSet::Bytes() const {
    std::size_t bytes = 0;
    for (const MeshData& m : Passes) bytes += m.vertices.size() * sizeof(VoxelVertex) + m.indices.size() * 4;
    return bytes;
}

int WorldDrawList::DrawCalls() const {
    int calls = 0;
    for (const auto& pass : Passes) calls += static_cast<int>(pass.size());
    return calls;
}

ChunkMeshStore::ChunkMeshStore(MeshDevice& device) : _device(device) {}

ChunkMeshStore::~ChunkMeshStore() { Clear(); }

glm::ivec3 ChunkMeshStore::RegionOf(glm::ivec3 chunk) {
    return {FloorDiv(chunk.x, kRegionChunks), FloorDiv(chunk.y, kRegionChunks), FloorDiv(chunk.z, kRegionChunks)};
}

void ChunkMeshStore::Submit(glm::ivec3 chunk, ChunkMeshSet meshes) { _pending[chunk] = std::move(meshes); }

void ChunkMeshStore::Remove(glm::ivec3 chunk) {
    _pending.erase(chunk);
    auto it = _resident.find(chunk);
    if (it == _resident.end()) return;
    auto regionIt = _regions.find(it->second);
    Region& region = regionIt->second;
    auto chunkIt = region.Chunks.find(chunk);
    Release(region, chunkIt->second);
    region.Chunks.erase(chunkIt);
    _resident.erase(it);
    if (region.Chunks.empty()) {
        for (PassBuffer& pb : region.Passes) {
            if (pb.Vertices) _device.DestroyBuffer(pb.Vertices);
            if (pb.Indices) _device.DestroyBuffer(pb.Indices);
        }
        _regions.erase(regionIt);
    }
}

void ChunkMeshStore::Clear() {
    _pending.clear();
    for (auto& [key, region] : _regions) {
        for (PassBuffer& pb : region.Passes) {
            if (pb.Vertices) _device.DestroyBuffer(pb.Vertices);
            if (pb.Indices) _device.DestroyBuffer(pb.Indices);
        }
    }
    _regions.clear();
    _resident.clear();
}

std::vector<glm::ivec3> ChunkMeshStore::UploadPending(glm::vec3 viewer) {
    std::vector<glm::ivec3> uploaded;
    if (_pending.empty()) return uploaded;
    struct Candidate {
        float Distance;
        glm::ivec3 Chunk;
    };
    std::vector<Candidate> order;
    order.reserve(_pending.size());
    for (const auto& [chunk, meshes] : _pending) {
        const glm::vec3 centre = meshes.Origin + glm::vec3(ChunkSize * 0.5f);
        const glm::vec3 d = centre - viewer;
        order.push_back({glm::dot(d, d), chunk});
    }
    std::sort(order.begin(), order.end(), [](const Candidate& a, const Candidate& b) {
        return a.Distance < b.Distance;
    });
    std::size_t spent = 0;
    for (const Candidate& c : order) {
        auto it = _pending.find(c.Chunk);
        const std::size_t bytes = it->second.Bytes();
        if (!uploaded.empty() && spent + bytes > _budgetBytes) break;
        Upload(c.Chunk, it->second);
        spent += bytes;
        _pending.erase(it);
        uploaded.push_back(c.Chunk);
    }
    for (const glm::ivec3& chunk : uploaded) ChunkUploaded.Invoke(chunk);
    return uploaded;
}

void ChunkMeshStore::Upload(glm::ivec3 chunk, const ChunkMeshSet& meshes) {
    const glm::ivec3 regionKey = RegionOf(chunk);
    auto [regionIt, created] = _regions.try_emplace(regionKey);
    Region& region = regionIt->second;
    if (created) {
        const glm::ivec3 local = chunk - regionKey * kRegionChunks;
        region.Origin = meshes.Origin - glm::vec3(local * ChunkSize);
    }
    ResidentChunk& resident = region.Chunks[chunk];
    Release(region, resident);
    resident.Origin = meshes.Origin;
    resident.Empty = true;
    const glm::vec3 shift = meshes.Origin - region.Origin;
    for (std::size_t pass = 0; pass < kPassCount; ++pass) {
        resident.Slices[pass] = Place(region, pass, meshes.Passes[pass], shift);
        if (resident.Slices[pass].IndexCount > 0) resident.Empty = false;
    }
    _resident[chunk] = regionKey;
}

void ChunkMeshStore::Release(Region& region, ResidentChunk& resident) {
    for (std::size_t pass = 0; pass < kPassCount; ++pass) {
        Slice& s = resident.Slices[pass];
        if (s.IndexCount == 0) continue;
        PassBuffer& pb = region.Passes[pass];
        pb.VertexSpace.Free(s.FirstVertex, s.VertexCount);
        pb.IndexSpace.Free(s.FirstIndex, s.IndexCount);
        --pb.ChunkCount;
        s = Slice{};
    }
}

void ChunkMeshStore::EnsureRoom(PassBuffer& pb, std::uint32_t vertices, std::uint32_t indices) {
    if (pb.VertexSpace.LargestFree() < vertices) {
        const std::uint32_t old = pb.VertexSpace.Capacity();
        const std::uint32_t next = Grown(old, vertices, kMinVertices);
        pb.Vertices = pb.Vertices ? _device.GrowBuffer(pb.Vertices, GpuBufferKind::Vertices, old * sizeof(VoxelVertex),
                                                       next * sizeof(VoxelVertex))
                                  : _device.CreateBuffer(GpuBufferKind::Vertices, next * sizeof(VoxelVertex));
        pb.VertexSpace.Grow(next);
    }
    if (pb.IndexSpace.LargestFree() < indices) {
        const std::uint32_t old = pb.IndexSpace.Capacity();
        const std::uint32_t next = Grown(old, indices, kMinIndices);
        pb.Indices = pb.Indices ? _device.GrowBuffer(pb.Indices, GpuBufferKind::Indices, old * 4u, next * 4u)
                                : _device.CreateBuffer(GpuBufferKind::Indices, next * 4u);
        pb.IndexSpace.Grow(next);
    }
}

ChunkMeshStore::Slice ChunkMeshStore::Place(Region& region, std::size_t pass, const MeshData& mesh, glm::vec3 shift) {
    if (mesh.Empty() || mesh.vertices.empty()) return {};
    PassBuffer& pb = region.Passes[pass];
    const auto vertexCount = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto indexCount = static_cast<std::uint32_t>(mesh.indices.size());
    EnsureRoom(pb, vertexCount, indexCount);
    Slice s;
    s.VertexCount = vertexCount;
    s.IndexCount = indexCount;
    s.FirstVertex = *pb.VertexSpace.Allocate(vertexCount);
    s.FirstIndex = *pb.IndexSpace.Allocate(indexCount);
    ++pb.ChunkCount;

    // Positions become region-relative so one transform serves the region.
    _staging.assign(mesh.vertices.begin(), mesh.vertices.end());
    for (VoxelVertex& v : _staging) {
        v.x += shift.x;
        v.y += shift.y;
        v.z += shift.z;
    }
    _device.WriteBuffer(pb.Vertices, GpuBufferKind::Vertices, std::size_t{s.FirstVertex} * sizeof(VoxelVertex),
                        std::as_bytes(std::span(_staging)));
    _device.WriteBuffer(pb.Indices, GpuBufferKind::Indices, std::size_t{s.FirstIndex} * 4u,
                        std::as_bytes(std::span(mesh.indices)));
    return s;
}

WorldDrawList ChunkMeshStore::BuildDrawList(const Frustum& frustum, glm::vec3 worldOffset, glm::vec3 viewer) const {
    WorldDrawList list;
    const glm::vec3 regionSize(static_cast<float>(kRegionChunks * ChunkSize));
    struct Visible {
        float Distance;
        const ResidentChunk* Chunk;
    };
    std::vector<Visible> visible;
    for (const auto& [key, region] : _regions) {
        const glm::vec3 regionMin = region.Origin + worldOffset;
        // Plants and waves reach a little outside their cells.
        if (!frustum.IntersectsBox(regionMin - 1.0f, regionMin + regionSize + 1.0f)) continue;
        visible.clear();
        for (const auto& [chunk, resident] : region.Chunks) {
            if (resident.Empty) continue;
            const glm::vec3 min = resident.Origin + worldOffset;
            if (!frustum.IntersectsBox(min - 1.0f, min + glm::vec3(ChunkSize) + 1.0f)) continue;
            const glm::vec3 d = min + glm::vec3(ChunkSize * 0.5f) - viewer;
            visible.push_back({glm::dot(d, d), &resident});
        }
        if (visible.empty()) continue;
        list.ChunksDrawn += static_cast<int>(visible.size());
        std::sort(visible.begin(), visible.end(), [](const Visible& a, const Visible& b) { return a.Distance < b.Distance; });
        for (std::size_t pass = 0; pass < kPassCount; ++pass) {
            const bool backToFront = pass == static_cast<std::size_t>(MeshPass::Water) ||
                                     pass == static_cast<std::size_t>(MeshPass::Outline);
            RegionDraw d;
            for (std::size_t i = 0; i < visible.size(); ++i) {
                const ResidentChunk& resident = *visible[backToFront ? visible.size() - 1 - i : i].Chunk;
                const Slice& s = resident.Slices[pass];
                if (s.IndexCount == 0) continue;
                d.Counts.push_back(static_cast<std::int32_t>(s.IndexCount));
                d.IndexByteOffsets.push_back(std::uintptr_t{s.FirstIndex} * 4u);
                d.BaseVertices.push_back(static_cast<std::int32_t>(s.FirstVertex));
                d.Triangles += s.IndexCount / 3;
            }
            if (d.Counts.empty()) continue;
            d.VertexBuffer = region.Passes[pass].Vertices;
            d.IndexBuffer = region.Passes[pass].Indices;
            d.Origin = regionMin;
            list.Triangles += d.Triangles;
            list.Passes[pass].push_back(std::move(d));
        }
    }
    return list;
}

}  // namespace Engine
