/*
 * Turns a list of coloured boxes into a textured mesh and submits it for drawing each frame.
 * SetBoxes only stores the list and sets _dirty; the next LateUpdate that finds a renderer
 * rebuilds the GPU mesh, so several changes in a frame cost one upload. The mesh handle is 0 while
 * none exists.
 */
#include "engine/render/BoxModel.h"

#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/render/CubeFaces.h"
#include "engine/render/InsetView.h"
#include "engine/render/Markers.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {

// Reorders 0xRRGGBB into the 0xAABBGGRR of vertex tints with full alpha: 0xFF8000 becomes
// 0xFF0080FF.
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
        for (std::size_t face = 0; face < CubeFaces::Count; ++face) {
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            const auto& corners = CubeFaces::Corners[face];
            // The face's extent along its u (corner 0 to 3) and v (corner 0 to 1) edges.
            glm::vec2 extent{1.0f};
            if (box.TileScale > 0.0f) {
                for (int axis = 0; axis < 3; ++axis) {
                    // Corners 0 and 3 differ only on the axis u runs along, so that axis gives the
                    // length to tile; a side 2 units long at TileScale 1 gets u up to 2.
                    if (corners[3][axis] != corners[0][axis]) extent.x = box.Size[axis] * box.TileScale;
                    if (corners[1][axis] != corners[0][axis]) extent.y = box.Size[axis] * box.TileScale;
                }
            }
            for (std::size_t c = 0; c < 4; ++c) {
                const auto& k = corners[c];
                VoxelVertex v{};
                v.x = low.x + static_cast<float>(k[0]) * box.Size.x;
                v.y = low.y + static_cast<float>(k[1]) * box.Size.y;
                v.z = low.z + static_cast<float>(k[2]) * box.Size.z;
                v.u = CubeFaces::CornerUV[c][0] * extent.x;
                v.v = CubeFaces::CornerUV[c][1] * extent.y;
                v.layer = box.FaceLayers ? (*box.FaceLayers)[face] : layer;
                v.normal = static_cast<std::uint8_t>(face);
                v.ao = 3;
                v.tint = ToTint(box.Color);
                v.skyLight = 15;
                mesh.vertices.push_back(v);
            }
            for (std::uint32_t i : CubeFaces::QuadIndices) mesh.indices.push_back(base + i);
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
    // An empty list returns before the rebuild, so the old mesh stays allocated, undrawn, and
    // _dirty stays set.
    if (!renderer || _boxes.empty()) return;
    if (_dirty) {
        if (_mesh) renderer->DestroyMesh(_mesh);
        // TextureLayer is baked into the vertices here, so a later change to it shows only after
        // another SetBoxes; Pass is read on every draw.
        _mesh = renderer->CreateMesh(BuildMesh(_boxes, TextureLayer));
        _dirty = false;
    }
    if (const auto* inset = GetGameObject().GetComponentInParent<InsetModelView>()) {
        // Cancels the inset object's own placement, leaving the model's transform relative to it.
        renderer->DrawMeshInset(_mesh, inset->GetTransform().WorldToLocal() * GetTransform().LocalToWorld(), inset->View);
    } else {
        renderer->DrawMesh(_mesh, GetTransform().LocalToWorld(), Pass);
    }
}

void BoxModel::OnDestroy() {
    if (!_mesh) return;
    if (Renderer* renderer = FindRenderer(*this)) renderer->DestroyMesh(_mesh);
    _mesh = 0;
}

}  // namespace Engine
