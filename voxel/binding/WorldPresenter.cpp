#include "voxel/binding/WorldPresenter.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace Voxel {
namespace {
constexpr int Corners[6][4][3] = {
    {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}},
    {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
    {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
};
Color32 ToColor(const glm::vec4& c) {
    auto b = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return MakeColor(b(c.r), b(c.g), b(c.b), b(c.a));
}
}  // namespace

WorldPresenter::~WorldPresenter() {
    for (auto& [model, mesh] : _outlines) _renderer->DestroyMesh(mesh);
}

Engine::MeshData WorldPresenter::OutlineMesh(const ModelDefinition& model, Color32 color) {
    Engine::MeshData mesh;
    if (model.sizeX <= 0 || model.sizeZ <= 0) return mesh;
    for (const ModelBit& bit : model.bits) {
        const glm::ivec3 c = model.CellOf(bit.voxelIndex);
        for (int f = 0; f < 6; ++f) {
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (int k = 0; k < 4; ++k) {
                Engine::VoxelVertex v{};
                v.x = static_cast<float>(c.x + Corners[f][k][0]);
                v.y = static_cast<float>(c.y + Corners[f][k][1]);
                v.z = static_cast<float>(c.z + Corners[f][k][2]);
                v.u = (k == 2 || k == 3) ? 1.0f : 0.0f;
                v.v = (k == 1 || k == 2) ? 1.0f : 0.0f;
                v.normal = static_cast<std::uint8_t>(f);
                v.ao = 3;
                v.tint = color;
                v.skyLight = 15;
                v.flags = 1;
                mesh.vertices.push_back(v);
            }
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    return mesh;
}

void WorldPresenter::Present(VoxelWorld& world) {
    const FogSettings& fog = world.Fog();
    Engine::FogSettings f = _renderer->Fog();
    f.Distance = fog.fogDistance;
    f.Parameters = fog.globalFogParameters;
    f.Color = glm::vec3(fog.fogColor);
    _renderer->SetFog(f);

    const VoxelHighlightState& h = world.Highlight();
    if (h.visible) {
        Engine::BoxHighlight box;
        box.Center = glm::vec3(world.ToScene(h.Centre()));
        box.Size = h.Size() + glm::vec3(0.02f);
        box.Color = h.color;
        box.EdgeWidth = h.edgeWidth;
        _renderer->DrawBoxHighlight(box);
    }

    const ModelOutline& o = world.Outline();
    if (o.visible && o.model) {
        auto it = _outlines.find(o.model);
        if (it == _outlines.end())
            it = _outlines.emplace(o.model, _renderer->CreateMesh(OutlineMesh(*o.model, ToColor(o.color)))).first;
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(world.ToScene(o.position)));
        m = glm::rotate(m, glm::radians(o.rotationDegrees), glm::vec3(0, 1, 0));
        _renderer->DrawMesh(it->second, m, Engine::MeshPass::Outline);
    }
}

}  // namespace Voxel
