/*
 * Places the character's body in the voxel world. Positions on the transform are scene positions,
 * while solidity and terrain are asked for in world positions, so the methods convert with ToWorld
 * and ToScene around each query. Init has to run first: without an environment World() is null,
 * and Unstuck and PlaceOnFlat do nothing.
 */
#include "voxel/binding/VoxelCharacterController.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Voxel {

void VoxelCharacterController::Init() {
    _env = VoxelEnvironment::Instance();
    // A controller the environment already has is kept.
    if (_env && !_env->characterController) _env->characterController = this;
}

VoxelWorld* VoxelCharacterController::World() const { return _env ? &_env->World() : nullptr; }

void VoxelCharacterController::MoveTo(const glm::vec3& scenePosition) { GetTransform().SetPosition(scenePosition); }
void VoxelCharacterController::Move(const glm::vec3& delta) { GetTransform().Translate(delta); }

void VoxelCharacterController::Unstuck(bool toSurface) {
    VoxelWorld* world = World();
    if (!world) return;
    const glm::dvec3 scene(GetTransform().Position());
    glm::dvec3 p = world->ToWorld(scene);
    if (!toSurface) {
        if (!world->IsSolid(FloorToCell(p))) return;
        // The last free place may have been filled since; then the surface.
        if (_hasLastFree && !world->IsSolid(FloorToCell(_lastFreePosition))) {
            MoveTo(glm::vec3(world->ToScene(_lastFreePosition)));
            return;
        }
    }
    // Below the world's floor there is nothing to climb through: start from
    // the surface the terrain has there.
    const bool belowFloor = p.y < world->Definition().minHeight;
    if (belowFloor) p.y = std::max<double>(world->GetTerrainHeight(p), world->Definition().minHeight);
    // Up the column to the first cell free for the whole body.
    glm::ivec3 cell = FloorToCell(p);
    // The body is tested in whole cells: a height of 1.8 needs 2 free cells, one above the other.
    // At least one cell is tested even for a height of 0.
    const int height = std::max(1, static_cast<int>(std::ceil(characterHeight)));
    // The bound ends the climb in a column that has no gap.
    for (int i = 0; i < 512; ++i, ++cell.y) {
        bool free = true;
        for (int h = 0; h < height && free; ++h) free = !world->IsSolid(cell + glm::ivec3(0, h, 0));
        if (free) break;
    }
    // A body whose starting cell was free stays exactly where it is instead of dropping to the
    // cell's lower edge. When it does move, x and z keep their fractions.
    if (belowFloor || cell.y != FloorToInt(p.y)) {
        p.y = cell.y;
        MoveTo(glm::vec3(world->ToScene(p)));
    }
}

void VoxelCharacterController::UpdateCharacter() {
    // A body that fell through the world's floor goes back onto the surface.
    if (VoxelWorld* world = World(); world && GetTransform().Position().y < world->Definition().minHeight - FallBelowFloor) {
        Unstuck(true);
    }
    const glm::vec3 p = GetTransform().Position();
    const int x = Engine::TruncateToCellIndex(p.x), z = Engine::TruncateToCellIndex(p.z);
    // Going from x 3.2 to 3.9 stays in cell 3 and reports nothing. The flag makes the first call
    // report even at cell 0, 0.
    if (_hasLastXZ && x == _lastX && z == _lastZ) return;
    _hasLastXZ = true;
    _lastX = x;
    _lastZ = z;
    CharacterChangedXZPosition(glm::dvec3(p));
}

bool VoxelCharacterController::PlaceOnFlat() {
    VoxelWorld* world = World();
    if (!world) return false;
    // Seeding from the world's seed makes the same world try the same spots on each run.
    std::mt19937 rng(static_cast<std::uint32_t>(world->Definition().Seed));
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    float best = static_cast<float>(world->Definition().maxHeight);
    const float minimum = static_cast<float>(world->Definition().waterLevel + 1);
    std::optional<glm::dvec3> chosen;
    for (int i = 0; i < StartOnFlatIterations; ++i) {
        glm::dvec3 q;
        // Points outside the unit ball are drawn again, so after scaling x and z lie within 1000
        // of the origin.
        do {
            q = {unit(rng), unit(rng), unit(rng)};
        } while (q.x * q.x + q.y * q.y + q.z * q.z > 1.0);
        q *= 1000.0;
        const float h = world->GetTerrainHeight(q);
        // Keeps the lowest spot at least one above the water level. With water at 25, heights of
        // 40, 25 and 31 leave 31 chosen.
        if (h < best && h >= minimum) {
            best = h;
            chosen = glm::dvec3(q.x, h, q.z);
        }
    }
    if (!chosen) return false;
    const glm::dvec3 target{chosen->x, chosen->y + characterHeight + 1.0, chosen->z};
    MoveTo(glm::vec3(world->ToScene(target)));
    return true;
}

}  // namespace Voxel
