#include <gtest/gtest.h>

#include "engine/render/BoxModel.h"

namespace Engine {
namespace {

// A box with textures of its own per face samples them as block faces do:
// a half-height box tiled by its size shows the lower half of its side
// texture and the whole of its top.
TEST(BoxModelMesh, OwnFaceLayersAndTilingFollowTheBlockFaces) {
    ModelBox slab({0.0f, -0.25f, 0.0f}, {1.0f, 0.5f, 1.0f}, 0xffffff);
    slab.FaceLayers = std::array<std::uint16_t, 6>{10, 11, 12, 13, 14, 15};
    slab.TileScale = 1.0f;
    ModelBox plain({2.0f, 0.0f, 0.0f}, {0.5f, 2.0f, 0.5f}, 0xffffff);
    const ModelBox boxes[] = {slab, plain};
    const MeshData mesh = BoxModel::BuildMesh(boxes, 3);
    ASSERT_EQ(mesh.vertices.size(), 48u);
    for (std::size_t face = 0; face < 6; ++face) {
        glm::vec2 slabUv(0.0f), plainUv(0.0f);
        for (std::size_t c = 0; c < 4; ++c) {
            const VoxelVertex& s = mesh.vertices[face * 4 + c];
            const VoxelVertex& p = mesh.vertices[24 + face * 4 + c];
            EXPECT_EQ(s.layer, 10 + face);
            EXPECT_EQ(p.layer, 3) << "the model's layer";
            slabUv = glm::max(slabUv, glm::vec2(s.u, s.v));
            plainUv = glm::max(plainUv, glm::vec2(p.u, p.v));
        }
        const bool side = face != 2 && face != 3;
        EXPECT_EQ(slabUv, side ? glm::vec2(1.0f, 0.5f) : glm::vec2(1.0f)) << "face " << face;
        EXPECT_EQ(plainUv, glm::vec2(1.0f)) << "once per face untiled, face " << face;
    }
}

}  // namespace
}  // namespace Engine
