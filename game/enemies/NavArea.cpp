/*
 * Keeps a navigation mesh over a square of voxel tiles round a centre cell. Start sizes the mesh
 * and subscribes to the world's changes, Update waits for the ground chunks and then starts the
 * build, and from then on the listeners report changed cells to the mesh. The remaining methods
 * convert between scene and navigation coordinates and look up the ground.
 */
#include "game/enemies/NavArea.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/binding/VoxelNavSource.h"
#include "voxel/storage/VoxelChunk.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

namespace {
// Rounds down where plain integer division rounds towards zero: with b = 16, -1 gives -1 instead
// of 0, and -17 gives -2. Needs a positive b.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

NavArea::NavArea() = default;
NavArea::~NavArea() = default;

void NavArea::Awake() {}

// Set up at start, once the scene (or the spawner) has placed the area.
void NavArea::Start() {
    if (!Environment) Environment = Voxel::VoxelEnvironment::Instance();
    if (!Environment) return;
    _world = &Environment->World();
    _source = std::make_unique<Voxel::VoxelNavSource>(*_world);
    Engine::NavSettings settings;
    Engine::NavBounds bounds;
    const int tile = settings.TileCells;
    // Tiles line up with chunks, so an arriving chunk rebuilds few of them.
    bounds.Origin = {(FloorDiv(Centre.x, tile) - RadiusTiles) * tile, (FloorDiv(Centre.z, tile) - RadiusTiles) * tile};
    // The centre tile plus RadiusTiles on either side, so a radius of 2 gives 5 by 5 tiles.
    bounds.TilesX = bounds.TilesZ = 2 * RadiusTiles + 1;
    bounds.MinY = Centre.y - HalfHeight;
    bounds.MaxY = Centre.y + HalfHeight;
    _mesh = std::make_unique<Engine::NavMesh>(settings, bounds, *_source);
    Listen(*_world);
}

void NavArea::Listen(Voxel::VoxelWorld& world) {
    auto cellChanged = [this](const glm::ivec3& cell, const Voxel::VoxelType&, bool) {
        // Changes before the build starts can be dropped, because RebuildAll covers the whole area
        // afterwards.
        if (_building) _mesh->CellChanged(cell);
    };
    _placed = world.OnVoxelPlaced.AddListener(cellChanged);
    _destroyed = world.OnVoxelDestroyed.AddListener(cellChanged);
    _rendered = world.OnChunkRendered.AddListener([this](Voxel::VoxelChunk& chunk) {
        if (!_building) return;
        const glm::ivec3 min = chunk.Key().MinCell();
        // Both corners are inclusive, hence the minus one: a chunk of 16 cells starting at 0
        // covers 0 to 15.
        _mesh->CellsChanged(min, min + glm::ivec3(Voxel::ChunkSize - 1));
    });
}

// The ground chunk of every column under the area: empty air chunks above
// it may never be made, so they are not waited for.
bool NavArea::ChunksPresent() const {
    // The origin is a pair of x and z, so its y member holds the z cell.
    const Engine::NavBounds& b = _mesh->Bounds();
    const int size = _mesh->Settings().TileCells;
    for (int z = b.Origin.y; z < b.Origin.y + b.TilesZ * size; z += Voxel::ChunkSize)
        for (int x = b.Origin.x; x < b.Origin.x + b.TilesX * size; x += Voxel::ChunkSize) {
            const Voxel::VoxelChunk* chunk = _world->GetChunk(Voxel::ChunkKey::OfCell({x, Centre.y, z}));
            if (!chunk || chunk->State() == Voxel::ChunkState::Absent) return false;
        }
    return true;
}

void NavArea::Update() {
    if (!_mesh) return;
    // Once _building is set the chunks are no longer checked, and the full rebuild is not started
    // again from here.
    if (!_building && ChunksPresent()) {
        _building = true;
        Engine::Log::info("Navigation area at ({}, {}, {}) is building", Centre.x, Centre.y, Centre.z);
        _mesh->RebuildAll();
    }
    _mesh->Update(GetTime().DeltaTime);
}

void NavArea::OnDestroy() {
    // Without a world Start never subscribed, so there is nothing to remove. Otherwise the
    // callbacks hold this and must go before the area does.
    if (!_world) return;
    _world->OnVoxelPlaced.RemoveListener(_placed);
    _world->OnVoxelDestroyed.RemoveListener(_destroyed);
    _world->OnChunkRendered.RemoveListener(_rendered);
}

glm::vec3 NavArea::ToNav(glm::vec3 scene) const {
    if (!_world) return scene;
    // Converted in double precision and narrowed to float only at the end.
    return glm::vec3(_world->ToWorld(glm::dvec3(scene)));
}

glm::vec3 NavArea::ToScene(glm::vec3 nav) const {
    if (!_world) return nav;
    return glm::vec3(_world->ToScene(glm::dvec3(nav)));
}

}  // namespace Brickvale

namespace Brickvale {

float NavArea::GroundHeight(glm::vec3 scene) const {
    if (!_world) return scene.y;
    const glm::dvec3 w = _world->ToWorld(glm::dvec3(scene));
    const int x = static_cast<int>(std::floor(w.x)), z = static_cast<int>(std::floor(w.z));
    // Starts one cell above the feet, so ground that rises by a block is found too. At world
    // height 10 it tests cells 11 down to 8, and if 9 is the first solid one the result is 10, its
    // upper face. If none is solid, the given height comes back.
    const int top = static_cast<int>(std::floor(w.y + 1.0));
    for (int y = top; y >= top - 3; --y)
        if (_world->IsSolid({x, y, z})) return static_cast<float>(y + 1);
    return scene.y;
}

}  // namespace Brickvale
