/*
 * Works out how the player and the camera stand to the water, and drives the underwater overlay
 * from it. CheckWaterStatus clears the water flags, samples the body's cell and the point on the
 * camera's near plane, sets the flags and surface heights again, and hands the result to the
 * renderer through PushUnderwaterOverlay. The overlay needs the panel from
 * CreateUnderwaterOverlay; without it the flags are still kept, but nothing is drawn. Voxels are
 * looked up in world coordinates, so scene positions are converted first.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/player/PlayerManager.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

namespace {

float NearPlane(const Engine::GameObject* camera) {
    const auto* component = camera ? camera->GetComponent<Engine::Camera>() : nullptr;
    return component ? component->NearClip : 0.1f;
}

// The level counts in fifteenths of a cell: level 9 at height 62.8 gives a surface at 62.6, and
// level 15 fills the cell to 63.
float SurfaceOf(double height, int level) { return static_cast<float>(std::floor(height)) + static_cast<float>(level) / 15.0f; }

}  // namespace

glm::vec3 PlayerManager::CurrentPosition() const {
    const glm::vec3 scene = _pivot ? _pivot->GetTransform().Position() : GetTransform().Position();
    const Voxel::VoxelWorld* world = World();
    return world ? glm::vec3(world->ToWorld(glm::dvec3(scene))) : scene;
}

void PlayerManager::CreateUnderwaterOverlay() {
    // A second call changes nothing, so the camera gets one panel at most.
    if (!_camera || _underwaterPanel) return;
    Engine::GameObject& panel = GetScene().CreateObject("UnderwaterPanel", _camera);
    panel.GetTransform().SetLocalPosition({0.0f, 0.0f, NearPlane(_camera)});
    panel.SetActive(false);
    _underwaterPanel = &panel;
    _underWaterMat = Engine::UnderwaterOverlay{};
}

void PlayerManager::CheckWaterStatus() {
    Voxel::VoxelWorld* world = World();
    if (!world) return;
    const float nearPlane = NearPlane(_camera);
    // Slightly beyond the near plane, so the panel is not clipped away. It is set anew on each
    // check and so follows a changed near plane.
    if (_underwaterPanel) _underwaterPanel->GetTransform().SetLocalPosition({0.0f, 0.0f, nearPlane + 0.0001f});

    // Kept from the last check, so that the splash sounds only on the step into the water and not
    // while staying in it.
    const bool wasInWater = IsInWater;
    IsInWater = IsSwimming = IsUnderwater = false;
    _cameraInWater = false;

    const glm::dvec3 current(CurrentPosition());
    const glm::ivec3 currentCell = Voxel::VoxelWorld::GetVoxelCell(current);
    const Voxel::VoxelCell b = world->GetVoxel(current);
    if (b.HasContent()) {
        CheckEnterTrigger(currentCell, b);
        CheckDamage(&world->TypeOf(b));
    }

    // Inside a solid cell the camera is not sampled: the flags stay cleared, which also turns the
    // overlay off below.
    if (world->IsSolid(currentCell)) {
        Unstuck(false);
    } else {
        SetLastPositionOutsideSolid(current);
        glm::dvec3 nearPoint = current;
        if (_camera) {
            const Engine::Transform& camera = _camera->GetTransform();
            nearPoint = world->ToWorld(glm::dvec3(camera.Position() + camera.Forward() * nearPlane));
        }
        const Voxel::VoxelCell c = world->GetVoxel(nearPoint);
        if (c.HasContent()) {
            CheckEnterTrigger(currentCell, b);
            CheckDamage(&world->TypeOf(c));
        }
        if (c.WaterLevel() > 0) {
            _cameraInWater = true;
            // Up the water column to its top cell.
            glm::dvec3 probe = nearPoint;
            double topHeight = nearPoint.y;
            int topLevel = c.WaterLevel();
            // Ends with probe in the first cell without water, while topHeight and topLevel keep
            // the last cell that had some. The search for the caustics goes on from that probe.
            for (;;) {
                probe.y += 1.0;
                const Voxel::VoxelCell above = world->GetVoxel(probe);
                if (above.WaterLevel() == 0) break;
                topHeight = probe.y;
                topLevel = above.WaterLevel();
            }
            _waterLevelTop = SurfaceOf(topHeight, topLevel);
            // The near point can be in a water cell and yet above its surface: at 62.8 with a
            // level 9 top cell the surface is 62.6, so the player swims instead of being under
            // water.
            if (nearPoint.y <= _waterLevelTop) {
                IsUnderwater = true;
            } else {
                IsSwimming = topLevel > 7;
            }
            _underWaterMat.DiveColor = world->TypeOf(c).diveColor;
            // Light plays below the highest water over the camera, even past
            // a roof of other blocks.
            _causticsLevel = _waterLevelTop;
            // Climbs through whatever is stacked on the water, stops at the first empty cell and
            // keeps the last water surface it passed.
            for (Voxel::VoxelCell v = world->GetVoxel(probe); v.HasContent(); v = world->GetVoxel(probe)) {
                if (v.WaterLevel() > 0) _causticsLevel = SurfaceOf(probe.y, v.WaterLevel());
                probe.y += 1.0;
            }
        } else {
            // With the camera out of the water, the caustics limit goes far above the world. The
            // body alone then decides, and it swims from level 8 up.
            _causticsLevel = 99999.0f;
            if (b.WaterLevel() >= 8) {
                IsSwimming = true;
                _waterLevelTop = SurfaceOf(current.y, b.WaterLevel());
                _underWaterMat.DiveColor = world->TypeOf(b).diveColor;
            }
        }
        _underWaterMat.WaterLevel = _waterLevelTop;
        _underWaterMat.CausticsLevel = _causticsLevel;
    }

    IsInWater = IsSwimming || IsUnderwater;
    if (IsInWater && !wasInWater) PlayWaterSplashSound();
    const bool showOverlay = _cameraInWater || IsUnderwater;
    if (_underwaterPanel) _underwaterPanel->SetActive(showOverlay);
    _underWaterMat.Enabled = showOverlay;
    PushUnderwaterOverlay();
}

void PlayerManager::PushUnderwaterOverlay() {
    if (!_underwaterPanel) return;
    Engine::Renderer* renderer = GetRuntime().Services().Get<Engine::Renderer>();
    if (!renderer) return;
    renderer->SetUnderwater(_underWaterMat);
}

void PlayerManager::CheckDistanceToSurfaceWater() {
    Voxel::VoxelWorld* world = World();
    if (!world) return;
    glm::dvec3 probe(CurrentPosition());
    // Stores a height, not a distance: from 60.3 with water in cells 60 to 62 the result is 63.
    // Out of the water it is the floor of the player's own height, and the climb ends after 512
    // cells.
    for (int i = 0; i < 512 && world->GetVoxel(probe).WaterLevel() > 0; ++i) probe.y += 1.0;
    _positionWaterSurface = static_cast<float>(std::floor(probe.y));
}

}  // namespace Brickvale
