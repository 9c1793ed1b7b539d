/*
 * Tells whether the launch options ask for touch, and assembles the player's physical body.
 */
#include "game/scenes/ScenePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/GravitySource.h"
#include "game/player/PlayerManager.h"
#include "game/world/EarthTerrain.h"
#include "game/world/EarthWorld.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale::Scenes {
bool TouchDevice(Engine::Scene& scene) {
    // Launch options that were never registered count as no touch.
    const auto* launch = scene.GetRuntime().Services().Get<Engine::LaunchOptions>();
    return launch && launch->Touch;
}

PlayerManager& AddPlayer(Engine::Scene& scene, Voxel::VoxelEnvironment* environment) {
    scene.CreateObject("Gravity").AddComponent<GravitySource>();
    // Start height when there is no environment or its world has no earth terrain: 64 puts the
    // body at y 66, while a terrain height of 70 gives 72. The 0.5 in x and z centres it on the
    // origin column.
    float ground = 64.0f;
    if (environment)
        if (EarthTerrain* terrain = EarthTerrainOf(environment->World()))
            ground = static_cast<float>(terrain->TerrainHeight(0.0, 0.0));
    Engine::GameObject& body = scene.CreateObject("Player");
    body.Layer = PlayerLayer;
    body.GetTransform().SetPosition({0.5f, ground + 2.0f, 0.5f});
    body.AddComponent<Engine::Rigidbody>();
    auto& capsule = body.AddComponent<Engine::CapsuleCollider>();
    capsule.Radius = 0.4f;
    capsule.Height = 1.8f;
    // The manager is added last, when the body already has its layer, rigidbody and collider.
    return body.AddComponent<PlayerManager>();
}

}  // namespace Brickvale::Scenes
