/*
 * Tests register looks, place them in cells by index, then mesh one chunk or submit every occupied
 * chunk to a store. Meshing scans the whole cell map for the cells of the asked chunk. The
 * hidden-face check reads the same map at world coordinates, so a face on a chunk border is culled
 * against the block in the next chunk.
 */
#pragma once
// A small block world for renderer tests: blocks by cell, meshed into the
// renderer's chunk format with hidden faces culled. The game's own mesher
// lives in the voxel engine; this one only has to be obviously right.
#include <array>
#include <map>
#include <vector>

#include "engine/render/ChunkMeshStore.h"
#include "engine/render/CubeFaces.h"

namespace Engine::Testing {

struct BlockLook {
    std::array<std::uint16_t, 6> Layers{};
    std::uint32_t Tint = 0xffffffff;
    MeshPass Pass = MeshPass::Opaque;
    bool Outline = false;
    bool Crossed = false;  // a plant: two diagonal quads
};

class BlockGrid {
public:
    int AddLook(BlockLook look) {
        _looks.push_back(look);
        return static_cast<int>(_looks.size()) - 1;
    }
    // A negative look empties the cell; any other value replaces what was there. The index is not
    // checked here, yet Mesh and Hidden index _looks with it, so it must come from AddLook.
    void Set(glm::ivec3 cell, int look) {
        if (look < 0) {
            _cells.erase(cell);
        } else {
            _cells[cell] = look;
        }
    }
    // Both corners are included: {0,0,0} to {2,2,2} sets 27 cells. If min exceeds max on an axis
    // nothing is set, and a negative look clears the box.
    void Fill(glm::ivec3 min, glm::ivec3 max, int look) {
        for (int y = min.y; y <= max.y; ++y)
            for (int z = min.z; z <= max.z; ++z)
                for (int x = min.x; x <= max.x; ++x) Set({x, y, z}, look);
    }

    std::vector<glm::ivec3> Chunks() const {
        // The map serves as an ordered set, so each chunk comes out once and in a repeatable
        // order.
        std::map<glm::ivec3, bool, IVec3Less> seen;
        for (const auto& [cell, look] : _cells) seen[ChunkOf(cell)] = true;
        std::vector<glm::ivec3> out;
        for (const auto& [chunk, unused] : seen) out.push_back(chunk);
        return out;
    }

    ChunkMeshSet Mesh(glm::ivec3 chunk) const {
        ChunkMeshSet set;
        set.Origin = glm::vec3(chunk * ChunkSize);
        for (const auto& [cell, lookIndex] : _cells) {
            if (ChunkOf(cell) != chunk) continue;
            const BlockLook& look = _looks[static_cast<std::size_t>(lookIndex)];
            // Outline overrides the look's own pass when the mesh is picked.
            FaceMesh& mesh = set.Passes[static_cast<std::size_t>(look.Outline ? MeshPass::Outline : look.Pass)];
            const glm::ivec3 local = cell - chunk * ChunkSize;
            if (look.Crossed) {
                AddCrossed(mesh, local, look);
                continue;
            }
            for (int face = 0; face < 6; ++face) {
                if (Hidden(cell, face, look)) continue;
                AddFace(mesh, local, face, look);
            }
        }
        return set;
    }

    void SubmitAll(ChunkMeshStore& store) const {
        for (const glm::ivec3& c : Chunks()) store.Submit(c, Mesh(c));
    }

private:
    // Rounds towards minus infinity, where plain division would put cells on both sides of zero
    // into chunk 0. With a chunk size of 16, -1 and -16 give -1, and -17 gives -(32 / 16) = -2.
    static int FloorDiv(int a) { return a >= 0 ? a / ChunkSize : -((-a + ChunkSize - 1) / ChunkSize); }
    static glm::ivec3 ChunkOf(glm::ivec3 c) { return {FloorDiv(c.x), FloorDiv(c.y), FloorDiv(c.z)}; }

    bool Hidden(glm::ivec3 cell, int face, const BlockLook& look) const {
        const auto& step = CubeFaces::Normal[static_cast<std::size_t>(face)];
        auto it = _cells.find(cell + glm::ivec3(step[0], step[1], step[2]));
        if (it == _cells.end()) return false;
        const BlockLook& next = _looks[static_cast<std::size_t>(it->second)];
        // Plants and outlined blocks do not cover a neighbour's face, whatever their pass.
        if (next.Crossed || next.Outline) return false;
        if (next.Pass == MeshPass::Opaque) return true;
        return next.Pass == look.Pass;  // water against water, leaves against leaves
    }

    static FaceFields Fields(glm::ivec3 at, std::uint16_t layer, int direction, const BlockLook& look) {
        FaceFields f;
        f.x = at.x;
        f.y = at.y;
        f.z = at.z;
        f.direction = direction;
        f.layer = layer;
        f.tint = look.Tint;
        f.waterLevel = look.Pass == MeshPass::Water ? 15 : 0;
        f.flags = (look.Outline ? 1 : 0) | (look.Crossed ? 2 : 0);
        return f;
    }

    static void AddFace(FaceMesh& mesh, glm::ivec3 at, int face, const BlockLook& look) {
        mesh.faces.push_back(PackFace(Fields(at, look.Layers[static_cast<std::size_t>(face)], face, look)));
    }

    static void AddCrossed(FaceMesh& mesh, glm::ivec3 at, const BlockLook& look) {
        // Directions 6 and 7 follow the six cube faces and stand for the two diagonals; both take
        // the first layer.
        for (int d = 6; d <= 7; ++d) mesh.faces.push_back(PackFace(Fields(at, look.Layers[0], d, look)));
    }

    std::vector<BlockLook> _looks;
    std::map<glm::ivec3, int, IVec3Less> _cells;
};

}  // namespace Engine::Testing
