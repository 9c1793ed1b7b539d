/*
 * Keeps chunk meshes in GPU buffers shared by a region of neighbouring chunks, one face buffer per
 * pass, and builds the list of what to draw. Submit only queues a mesh; UploadPending moves queued
 * meshes to the GPU nearest first within a byte budget, and BuildDrawList sees just the uploaded
 * ones. Each resident chunk owns a slice of faces in each pass buffer, and slices must be released
 * before their record is dropped. A single index buffer serves all regions, because its pattern
 * depends only on the face number.
 */
#include "engine/render/ChunkMeshStore.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/render/CubeFaces.h"

namespace Engine {

namespace {
// Whole rows of the face texture, so a buffer always fills its rows.
constexpr std::uint32_t kMinFaces = 4u * kFaceTextureWidth;
constexpr std::uint32_t kMinQuads = 1u << 13;

std::uint32_t CubeFaceIndex(std::size_t i) { return CubeFaces::QuadIndices[i]; }

// Rounds towards minus infinity for a positive b, where plain division rounds towards zero: with b
// = 4, -1 gives -1 and -5 gives -2. Otherwise the chunks on both sides of 0 would share a region.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Doubles until `needed` more fit behind the present capacity, ignoring free gaps inside it. From
// 4096 with 5000 needed it passes 8192 and stops at 16384. The sum is taken in 64 bits so it
// cannot wrap.
std::uint32_t Grown(std::uint32_t capacity, std::uint32_t needed, std::uint32_t minimum) {
    std::uint64_t next = std::max<std::uint64_t>(capacity, minimum);
    while (next < static_cast<std::uint64_t>(capacity) + needed) next *= 2;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(next, std::numeric_limits<std::uint32_t>::max()));
}
}  // namespace

std::size_t ChunkMeshSet::Bytes() const {
    std::size_t bytes = 0;
    for (const FaceMesh& m : Passes) bytes += m.faces.size() * sizeof(ChunkFace);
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

// A newer mesh replaces one still waiting for the same chunk. A version already uploaded stays in
// the draw list until UploadPending reaches this one.
void ChunkMeshStore::Submit(glm::ivec3 chunk, ChunkMeshSet meshes) { _pending[chunk] = std::move(meshes); }

void ChunkMeshStore::Remove(glm::ivec3 chunk) {
    // The queued mesh has to go too, or the chunk would come back at the next upload.
    _pending.erase(chunk);
    auto it = _resident.find(chunk);
    if (it == _resident.end()) return;
    auto regionIt = _regions.find(it->second);
    Region& region = regionIt->second;
    auto chunkIt = region.Chunks.find(chunk);
    Release(region, chunkIt->second);
    region.Chunks.erase(chunkIt);
    _resident.erase(it);
    // The last chunk takes its region and buffers with it. The iterator is erased last, since
    // `region` refers into it.
    if (region.Chunks.empty()) {
        DestroyRegion(region);
        _regions.erase(regionIt);
    }
}

// Leaves the handles in place, so the caller must drop the region straight afterwards.
void ChunkMeshStore::DestroyRegion(Region& region) {
    for (PassBuffer& pb : region.Passes)
        if (pb.Faces) _device.DestroyBuffer(pb.Faces);
}

void ChunkMeshStore::Clear() {
    _pending.clear();
    for (auto& [key, region] : _regions) DestroyRegion(region);
    _regions.clear();
    _resident.clear();
    if (_quadIndices) _device.DestroyBuffer(_quadIndices);
    _quadIndices = 0;
    // Capacity has to be reset with the buffer, or EnsureQuadIndices would take the destroyed one
    // as large enough.
    _quadCapacity = 0;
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
        // Squared distance orders the chunks the same way and saves the square root.
        order.push_back({glm::dot(d, d), chunk});
    }
    std::sort(order.begin(), order.end(), [](const Candidate& a, const Candidate& b) {
        return a.Distance < b.Distance;
    });
    std::size_t spent = 0;
    for (const Candidate& c : order) {
        auto it = _pending.find(c.Chunk);
        const std::size_t bytes = it->second.Bytes();
        // The first mesh is uploaded whatever its size, so one larger than the budget cannot block
        // the queue. With a budget of 1000 bytes and meshes of 700 and 400, the second waits for
        // the next call. Stopping here, rather than looking for a smaller one, keeps the order
        // nearest first.
        if (!uploaded.empty() && spent + bytes > _budgetBytes) break;
        Upload(c.Chunk, it->second);
        spent += bytes;
        _pending.erase(it);
        uploaded.push_back(c.Chunk);
    }
    // Listeners are told only after the loop, so one that submits or removes chunks cannot disturb
    // the lookups in _pending.
    for (const glm::ivec3& chunk : uploaded) ChunkUploaded.Invoke(chunk);
    return uploaded;
}

void ChunkMeshStore::Upload(glm::ivec3 chunk, const ChunkMeshSet& meshes) {
    const glm::ivec3 regionKey = RegionOf(chunk);
    auto [regionIt, created] = _regions.try_emplace(regionKey);
    Region& region = regionIt->second;
    if (created) {
        const glm::ivec3 local = chunk - regionKey * kRegionChunks;
        // The first chunk to arrive fixes the region's origin: its own origin less its offset
        // within the region.
        region.Origin = meshes.Origin - glm::vec3(local * ChunkSize);
    }
    ResidentChunk& resident = region.Chunks[chunk];
    // Frees the slices of an earlier version first, so the new mesh can reuse their space; for a
    // new chunk this does nothing.
    Release(region, resident);
    resident.Origin = meshes.Origin;
    // A chunk without faces still becomes resident, and BuildDrawList skips it by this flag.
    resident.Empty = true;
    const glm::ivec3 shift = (chunk - regionKey * kRegionChunks) * ChunkSize;
    for (std::size_t pass = 0; pass < kPassCount; ++pass) {
        resident.Slices[pass] = Place(region, pass, meshes.Passes[pass], shift);
        if (resident.Slices[pass].FaceCount > 0) resident.Empty = false;
    }
    _resident[chunk] = regionKey;
}

void ChunkMeshStore::Release(Region& region, ResidentChunk& resident) {
    for (std::size_t pass = 0; pass < kPassCount; ++pass) {
        Slice& s = resident.Slices[pass];
        if (s.FaceCount == 0) continue;
        PassBuffer& pb = region.Passes[pass];
        // Only the range is given back; the old faces stay in the buffer until another slice
        // overwrites them.
        pb.FaceSpace.Free(s.FirstFace, s.FaceCount);
        --pb.ChunkCount;
        s = Slice{};
    }
}

void ChunkMeshStore::EnsureRoom(PassBuffer& pb, std::uint32_t faces) {
    // A slice must be contiguous, so the largest gap counts and not the total free space.
    if (pb.FaceSpace.LargestFree() >= faces) return;
    const std::uint32_t old = pb.FaceSpace.Capacity();
    const std::uint32_t next = Grown(old, faces, kMinFaces);
    // Slices keep their face numbers across a growth, so this relies on GrowBuffer carrying the
    // old contents over. The handle may change and is stored again.
    pb.Faces = pb.Faces ? _device.GrowBuffer(pb.Faces, GpuBufferKind::Faces, old * sizeof(ChunkFace),
                                             next * sizeof(ChunkFace))
                        : _device.CreateBuffer(GpuBufferKind::Faces, next * sizeof(ChunkFace));
    pb.FaceSpace.Grow(next);
}

// `faces` is the highest face number in use plus one, not a count of faces drawn, because slices
// index from the start of their buffer.
void ChunkMeshStore::EnsureQuadIndices(std::uint32_t faces) {
    if (faces <= _quadCapacity) return;
    const std::uint32_t next = Grown(_quadCapacity, faces - _quadCapacity, kMinQuads);
    // Quad q draws the corners 4q .. 4q + 3 as two triangles; the vertex
    // shader finds the face and the corner from the vertex number.
    std::vector<std::uint32_t> indices(std::size_t{next} * 6);
    for (std::uint32_t q = 0; q < next; ++q)
        for (std::size_t i = 0; i < 6; ++i) indices[q * 6 + i] = 4 * q + CubeFaceIndex(i);
    // Draw lists built earlier still hold the old handle, so they must not be used after an upload
    // that gets here.
    if (_quadIndices) _device.DestroyBuffer(_quadIndices);
    _quadIndices = _device.CreateBuffer(GpuBufferKind::Indices, indices.size() * 4);
    _device.WriteBuffer(_quadIndices, GpuBufferKind::Indices, 0, std::as_bytes(std::span(indices)));
    _quadCapacity = next;
}

ChunkMeshStore::Slice ChunkMeshStore::Place(Region& region, std::size_t pass, const FaceMesh& mesh, glm::ivec3 shift) {
    if (mesh.Empty()) return {};
    PassBuffer& pb = region.Passes[pass];
    const auto faceCount = static_cast<std::uint32_t>(mesh.faces.size());
    EnsureRoom(pb, faceCount);
    Slice s;
    s.FaceCount = faceCount;
    // EnsureRoom has just made a large enough gap, which is what allows the result to be
    // dereferenced unchecked.
    s.FirstFace = *pb.FaceSpace.Allocate(faceCount);
    EnsureQuadIndices(s.FirstFace + faceCount);
    ++pb.ChunkCount;

    // Positions become region-relative so one transform serves the region.
    _staging.resize(mesh.faces.size());
    // The shift must keep positions within the 7 bits MovedFace works on, which bounds the size of
    // a region.
    for (std::size_t i = 0; i < mesh.faces.size(); ++i) _staging[i] = MovedFace(mesh.faces[i], shift.x, shift.y, shift.z);
    _device.WriteBuffer(pb.Faces, GpuBufferKind::Faces, std::size_t{s.FirstFace} * sizeof(ChunkFace),
                        std::as_bytes(std::span(_staging)));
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
        // Sorting is within one region only; the regions themselves follow the order of _regions.
        std::sort(visible.begin(), visible.end(), [](const Visible& a, const Visible& b) { return a.Distance < b.Distance; });
        for (std::size_t pass = 0; pass < kPassCount; ++pass) {
            // These two passes walk the sorted list in reverse, so that farther chunks are drawn
            // before nearer ones.
            const bool backToFront = pass == static_cast<std::size_t>(MeshPass::Water) ||
                                     pass == static_cast<std::size_t>(MeshPass::Outline);
            RegionDraw d;
            for (std::size_t i = 0; i < visible.size(); ++i) {
                const ResidentChunk& resident = *visible[backToFront ? visible.size() - 1 - i : i].Chunk;
                const Slice& s = resident.Slices[pass];
                if (s.FaceCount == 0) continue;
                // Six 4-byte indices per face: a slice starting at face 100 begins at byte 2400.
                const std::uintptr_t offset = std::uintptr_t{s.FirstFace} * 6 * sizeof(std::uint32_t);
                const auto count = static_cast<std::int32_t>(s.FaceCount * 6);
                // Joins slices that lie end to end in the buffer. If 50 faces start at face 100,
                // their 300 indices end at byte 3600, exactly where a slice at face 150 begins.
                // Only the latest range is compared, so the distance order is kept.
                if (!d.Counts.empty() &&
                    d.IndexByteOffsets.back() + static_cast<std::uintptr_t>(d.Counts.back()) * sizeof(std::uint32_t) == offset) {
                    d.Counts.back() += count;
                } else {
                    d.Counts.push_back(count);
                    d.IndexByteOffsets.push_back(offset);
                }
                d.Triangles += std::uint64_t{s.FaceCount} * 2;
            }
            // A pass with no faces in this region adds no draw call.
            if (d.Counts.empty()) continue;
            d.FaceBuffer = region.Passes[pass].Faces;
            d.IndexBuffer = _quadIndices;
            d.Origin = regionMin;
            list.Triangles += d.Triangles;
            list.Passes[pass].push_back(std::move(d));
        }
    }
    return list;
}

}  // namespace Engine
