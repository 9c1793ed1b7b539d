/*
 * Reads the spawn table, places the creatures round the player's start and reports on them.
 * AddCreatures sets up the component and loads the table; Update then waits until the player is
 * ready and calls Spawn once. Spawn makes one navigation area per table entry and adds that
 * entry's creatures to it. The resulting Creatures list feeds the listener registered in Awake,
 * while TakeHit finds its target by raycast and does not use the list.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "game/enemies/CreatureKinds.h"
#include "game/enemies/Creatures.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/EnemyStats.h"
#include "game/enemies/NavArea.h"
#include "game/enemies/NavMeshAgent.h"
#include "game/player/PlayerManager.h"
#include "game/world/ContentReader.h"
#include "game/world/EarthTerrain.h"
#include "game/world/EarthWorld.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {

namespace {

// A null state fails every cast and comes out as "None". A new state class needs a line here or it
// is reported the same way.
const char* StateName(const EnemyManager& enemy) {
    const State* s = enemy.CurrentState;
    if (dynamic_cast<const IdleState*>(s)) return "Idle";
    if (dynamic_cast<const AmbushState*>(s)) return "Ambush";
    if (dynamic_cast<const PursueTargetState*>(s)) return "PursueTarget";
    if (dynamic_cast<const CombatStanceState*>(s)) return "CombatStance";
    if (dynamic_cast<const AttackState*>(s)) return "Attack";
    if (dynamic_cast<const RotateTowardsTargetState*>(s)) return "RotateTowardsTarget";
    return "None";
}

}  // namespace

std::vector<SpawnEntry> ReadSpawnTable(const std::filesystem::path& file) {
    const std::string name = "enemies/spawns.json";
    const nlohmann::json json = ContentNode::ParseFile(file, name);
    const ContentNode root(json, name, "");
    std::vector<SpawnEntry> entries;
    for (const ContentNode& item : root.Field("spawns").Items()) {
        SpawnEntry entry;
        const std::string kind = item.String("kind");
        // Points into the lasting kinds table, so entries can be copied without owning anything.
        entry.Kind = FindCreatureKind(kind);
        // The code after each Fail relies on it not returning: Spawn later dereferences Kind, and
        // the lines below index two elements of around.
        if (!entry.Kind) item.Fail("kind", "no creature kind named \"" + kind + "\"");
        const std::vector<ContentNode> around = item.Field("around").Items();
        if (around.size() != 2) item.Fail("around", "wants [x, z]");
        entry.Around = {static_cast<int>(around[0].Integer()), static_cast<int>(around[1].Integer())};
        entry.Count = item.Int("count", 0, 20, 1);
        const std::string state = item.String("state", "Idle");
        if (state != "Idle" && state != "Ambush") item.Fail("state", "is Idle or Ambush");
        entry.Ambush = state == "Ambush";
        entries.push_back(entry);
    }
    return entries;
}

void CreaturePopulation::Awake() {
    // The callback captures this, so OnDestroy has to remove it. It follows the plain pointers in
    // Creatures, which therefore have to stay valid for as long as they are listed.
    _report = GetRuntime().CollectReport.AddListener([this](nlohmann::ordered_json& report) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const EnemyManager* enemy : Creatures) {
            const glm::vec3 p = enemy->GetTransform().Position();
            nlohmann::ordered_json entry;
            entry["kind"] = enemy->GetGameObject().Name();
            entry["state"] = StateName(*enemy);
            // An enemy without stats is reported with health 0 but not as dead.
            entry["health"] = enemy->_enemyStats ? enemy->_enemyStats->CurrentHealth : 0;
            entry["dead"] = enemy->_enemyStats && enemy->_enemyStats->IsDead;
            entry["position"] = {p.x, p.y, p.z};
            entry["on_mesh"] = enemy->NavMeshAgent && enemy->NavMeshAgent->OnMesh();
            list.push_back(std::move(entry));
        }
        report["game"]["enemies"] = std::move(list);
    });
}

void CreaturePopulation::OnDestroy() { GetRuntime().CollectReport.RemoveListener(_report); }

bool CreaturePopulation::TakeHit(const Engine::Ray& ray, float range) {
    const Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Find(GetScene());
    Engine::RaycastHit hit;
    // Only the hit the raycast returns is considered, so a creature behind something else takes no
    // damage.
    if (!physics || !physics->Raycast(ray, hit, range, HitMask) || !hit.HitCollider) return false;
    // Searches upward because the collider may sit on a child of the object that holds the stats.
    auto* stats = hit.HitCollider->GetGameObject().GetComponentInParent<EnemyStats>();
    if (!stats) return false;  // a block or something else is nearer
    stats->TakeDamage(HitDamage);
    return true;
}

void CreaturePopulation::Update() {
    // The start cell is taken from the player's position, so spawning waits until the player is
    // enabled and no longer waiting for its chunk.
    if (_spawned || !Environment || !Player || !Player->Enabled() || Player->WaitingForChunk()) return;
    const glm::dvec3 at = Environment->World().ToWorld(glm::dvec3(Player->GetTransform().Position()));
    Spawn({static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.z))});
}

void CreaturePopulation::Spawn(glm::ivec2 start) {
    // Set before any work, so even an empty table counts as spawned and Update does not try again.
    _spawned = true;
    Engine::Scene& scene = GetScene();
    EarthTerrain* terrain = EarthTerrainOf(Environment->World());
    // The seed runs on across all entries, so no two creatures share one and their random choices
    // can differ.
    unsigned seed = 1;
    for (const SpawnEntry& entry : Table) {
        const glm::ivec2 centre = start + entry.Around;
        // Without an earth terrain the ground is taken as 64 for the area and for each creature.
        const int ground = terrain ? terrain->TerrainHeight(centre.x, centre.y) : 64;
        Engine::GameObject& areaObject = scene.CreateObject("NavArea " + entry.Kind->Name);
        auto& area = areaObject.AddComponent<NavArea>();
        area.Environment = Environment;
        area.Centre = {centre.x, ground, centre.y};
        for (int i = 0; i < entry.Count; ++i) {
            // A small ring round the spot, each facing outward.
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(1, entry.Count));
            // With four creatures the offsets are (0, 2), (2, 0), (0, -2) and (-2, 0). Taking sine
            // for x and cosine for z makes the same angle serve as the outward yaw. A lone
            // creature stands on the spot itself.
            const glm::vec2 offset = entry.Count > 1 ? glm::vec2(std::sin(angle), std::cos(angle)) * 2.0f : glm::vec2(0.0f);
            const glm::ivec2 cell = centre + glm::ivec2(std::lround(offset.x), std::lround(offset.y));
            // Height is looked up again for each cell, since the ring may cross uneven ground.
            const int height = terrain ? terrain->TerrainHeight(cell.x, cell.y) : ground;
            // The middle of the cell, one above the terrain height: a height of 70 puts the
            // creature at 71.
            const glm::dvec3 world(cell.x + 0.5, height + 1.0, cell.y + 0.5);
            CreatureSpawn spawn;
            spawn.Kind = entry.Kind;
            spawn.Position = glm::vec3(Environment->World().ToScene(world));
            spawn.Yaw = glm::degrees(angle);
            spawn.Ambush = entry.Ambush;
            spawn.Seed = seed++;
            Creatures.push_back(&AddCreature(scene, area, spawn, Layers));
        }
    }
}

CreaturePopulation& AddCreatures(Engine::Scene& scene, Voxel::VoxelEnvironment& environment, PlayerManager& player,
                                 const CreatureLayers& layers) {
    auto& population = scene.CreateObject("Creatures").AddComponent<CreaturePopulation>();
    population.Environment = &environment;
    population.Player = &player;
    population.Layers = layers;
    // The table is assigned only if reading succeeds, so a ContentError leaves it empty: the error
    // is logged and the game runs on without creatures. Other exceptions pass through to the
    // caller.
    try {
        population.Table = ReadSpawnTable(Engine::ContentFolder() / "enemies" / "spawns.json");
    } catch (const ContentError& e) {
        Engine::Log::error("{}", e.what());
    }
    return population;
}

}  // namespace Brickvale
