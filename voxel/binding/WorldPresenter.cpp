#include "voxel/binding/WorldPresenter.h"

#include <glm/gtc/matrix_transform.hpp>

#include "voxel/binding/VoxelRenderBinding.h"

namespace Voxel {

WorldPresenter::~WorldPresenter() {
    for (auto& [model, mesh] : _outlines) _renderer->DestroyMesh(mesh);
}

void WorldPresenter::Present(VoxelWorld& world) {
    const FogSettings& fog = world.Fog();
    Engine::FogSettings f = _renderer->Fog();
    f.Distance = fog.fogDistance;
    // Unset global parameters follow from the distance and fall-off.
    f.Parameters = fog.globalFogParameters.y > 0.0f ? fog.globalFogParameters
                                                     : Engine::FogSettings::ParametersFor(fog.fogDistance, fog.fogFallOff);
    // The fog closes before the edge of what is loaded, so the world never
    // ends in a wall, seen from the ground or from the air.
    const float reach = world.SightDistance();
    if (f.Distance > reach) {
        f.Distance = reach;
        f.Parameters = Engine::FogSettings::ParametersFor(reach, fog.fogFallOff);
    }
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
        // A ghost of the building in its own textures, so it reads as what will stand there.
        auto [it, added] = _outlines.try_emplace(o.model, Engine::MeshId{});
        if (added) it->second = _renderer->CreateMesh(MeshModelOutline(*o.model, White));
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(world.ToScene(o.position)));
        m = glm::rotate(m, glm::radians(o.rotationDegrees), glm::vec3(0, 1, 0));
        _renderer->DrawMesh(it->second, m, Engine::MeshPass::Outline);
    }
}

}  // namespace Voxel
