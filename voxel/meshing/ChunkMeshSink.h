#pragma once
#include <glm/vec3.hpp>

#include "voxel/meshing/ChunkMesh.h"

namespace Voxel {

// Where finished chunk meshes go, on the main thread. The renderer's adapter
// uploads them; the null sink of headless runs just accepts them. A chunk is
// rendered once its mesh was accepted.
class ChunkMeshSink {
public:
    virtual ~ChunkMeshSink() = default;
    // Takes the mesh (it may keep the vectors); returns false to be asked
    // again next frame (for instance when its upload budget is spent).
    virtual bool Upload(ChunkMesh&& mesh) = 0;
    virtual void Remove(const ChunkKey& key) = 0;
    // The world pivot changed: meshes are drawn at Origin + pivot.
    virtual void SetPivot(const glm::dvec3& /*pivot*/) {}
    // How many meshes it takes this frame (the main thread's upload budget).
    virtual int UploadBudget() const { return 16; }
};

// Headless: accepts everything and draws nothing.
class NullMeshSink final : public ChunkMeshSink {
public:
    bool Upload(ChunkMesh&& mesh) override {
        ++_uploaded;
        _faces += mesh.FaceCount();
        return true;
    }
    void Remove(const ChunkKey&) override { ++_removed; }
    int UploadBudget() const override { return 1 << 20; }
    [[nodiscard]] std::size_t Uploaded() const { return _uploaded; }
    [[nodiscard]] std::size_t Removed() const { return _removed; }
    [[nodiscard]] std::size_t Faces() const { return _faces; }

private:
    std::size_t _uploaded = 0, _removed = 0, _faces = 0;
};

}  // namespace Voxel
