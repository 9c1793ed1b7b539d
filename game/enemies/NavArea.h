#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/nav/NavMesh.h"

namespace Voxel {
class VoxelEnvironment;
class VoxelNavSource;
class VoxelWorld;
}  // namespace Voxel

namespace Brickvale {

// The walkable ground of one stretch of the voxel world where creatures
// live: a navigation mesh over the tiles around Centre, rebuilt tile by tile
// as chunks arrive and blocks change. Positions in and out are scene positions.
class NavArea : public Engine::Component {
public:
    Voxel::VoxelEnvironment* Environment = nullptr;  // unset: the scene's
    glm::ivec3 Centre{0};  // a world cell
    int RadiusTiles = 1;   // tiles on each side of the centre's tile
    int HalfHeight = 16;   // cells above and below the centre

    NavArea();
    ~NavArea() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Engine::NavMesh* Mesh() { return _mesh.get(); }
    // The area's chunks are in memory and every tile has been built from them.
    [[nodiscard]] bool Ready() const { return _building && _mesh && _mesh->Ready(); }
    [[nodiscard]] glm::vec3 ToNav(glm::vec3 scene) const;
    [[nodiscard]] glm::vec3 ToScene(glm::vec3 nav) const;
    // The top of the block under a scene position (searched from a little
    // above it), or the position's own height when there is none near.
    [[nodiscard]] float GroundHeight(glm::vec3 scene) const;

private:
    void Listen(Voxel::VoxelWorld& world);
    [[nodiscard]] bool ChunksPresent() const;

    std::unique_ptr<Voxel::VoxelNavSource> _source;
    std::unique_ptr<Engine::NavMesh> _mesh;
    Voxel::VoxelWorld* _world = nullptr;
    bool _building = false;  // the first build waits for the area's chunks
    Engine::ListenerId _placed = 0, _destroyed = 0, _rendered = 0;
};

}  // namespace Brickvale
