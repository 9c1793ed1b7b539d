#include "engine/render/BoxModel.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/render/Markers.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {

// Corners of each face of the unit cube in VoxelVertex::normal order; the
// two triangles (0, 1, 2) and (0, 2, 3) wind clockwise seen from outside.
constexpr std::array<std::array<std::array<float, 3>, 4>, 6> kFaceCorners{{
    {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
    {{{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}},
    {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
    {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
    {{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}},
    {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
}};
constexpr std::array<std::array<float, 2>, 4> kCornerUv{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};

std::uint32_t ToTint(std::uint32_t rgb) {
    const std::uint32_t r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return 0xff000000u | (b << 16) | (g << 8) | r;
}

}  // namespace

MeshData BoxModel::BuildMesh(std::span<const ModelBox> boxes, std::uint16_t layer) {
    MeshData mesh;
    mesh.vertices.reserve(boxes.size() * 24);
    mesh.indices.reserve(boxes.size() * 36);
    for (const ModelBox& box : boxes) {
        const glm::vec3 low = box.Center - box.Size * 0.5f;
        for (std::size_t face = 0; face < kFaceCorners.size(); ++face) {
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (std::size_t c = 0; c < 4; ++c) {
                const auto& k = kFaceCorners[face][c];
                VoxelVertex v{};
                v.x = low.x + k[0] * box.Size.x;
                v.y = low.y + k[1] * box.Size.y;
                v.z = low.z + k[2] * box.Size.z;
                v.u = kCornerUv[c][0];
                v.v = kCornerUv[c][1];
                v.layer = layer;
                v.normal = static_cast<std::uint8_t>(face);
                v.ao = 3;
                v.tint = ToTint(box.Color);
                v.skyLight = 15;
                mesh.vertices.push_back(v);
            }
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
        }
    }
    return mesh;
}

void BoxModel::SetBoxes(std::vector<ModelBox> boxes) {
    _boxes = std::move(boxes);
    _dirty = true;
}

void BoxModel::LateUpdate() {
    Renderer* renderer = FindRenderer(*this);
    if (!renderer || _boxes.empty()) return;
    if (_dirty) {
        if (_mesh) renderer->DestroyMesh(_mesh);
        _mesh = renderer->CreateMesh(BuildMesh(_boxes, TextureLayer));
        _dirty = false;
    }
    renderer->DrawMesh(_mesh, GetTransform().LocalToWorld(), MeshPass::Opaque);
}

void BoxModel::OnDestroy() {
    if (!_mesh) return;
    if (Renderer* renderer = FindRenderer(*this)) renderer->DestroyMesh(_mesh);
    _mesh = 0;
}

}  // namespace Engine
