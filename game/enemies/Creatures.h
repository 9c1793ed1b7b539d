#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "game/player/PlayerHitTarget.h"

namespace Engine {
class Scene;
}

namespace Voxel {
class VoxelEnvironment;
}

namespace Brickvale {

struct CreatureKind;
class EnemyManager;
class NavArea;
class PlayerManager;

// One line of the spawn table: how many of a kind, where from the start.
struct SpawnEntry {
    const CreatureKind* Kind = nullptr;
    glm::ivec2 Around{0};  // cells (x, z) from the player's start
    int Count = 1;
    bool Ambush = false;
};

struct CreatureSpawn {
    const CreatureKind* Kind = nullptr;
    glm::vec3 Position{0.0f};  // scene position of the feet
    float Yaw = 0.0f;          // degrees
    bool Ambush = false;       // starts asleep instead of idle
    unsigned Seed = 1;
};

// The layers the creatures live on and look for.
struct CreatureLayers {
    int Creature = 9;
    Engine::LayerMask Detection = 0;  // what they pursue (the player's layer)
};

// One creature with its body, model, animator, health bar, agent and states.
EnemyManager& AddCreature(Engine::Scene& scene, NavArea& area, const CreatureSpawn& spawn, const CreatureLayers& layers,
                          std::uint16_t textureLayer = 0);

// The scene's creatures: they take the player's swing, report themselves
// under game.enemies and are counted here.
class CreaturePopulation : public Engine::Component, public PlayerHitTarget {
public:
    int HitDamage = 25;
    Engine::LayerMask HitMask = Engine::AllLayers;  // what the swing can meet (not the player's own body)

    // Where the table's creatures go: once the player stands in the world,
    // around its cell, each group on a navigation area of its own.
    Voxel::VoxelEnvironment* Environment = nullptr;
    PlayerManager* Player = nullptr;
    CreatureLayers Layers;
    std::vector<SpawnEntry> Table;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    bool TakeHit(const Engine::Ray& ray, float range) override;
    void Spawn(glm::ivec2 start);

    std::vector<EnemyManager*> Creatures;

private:
    Engine::ListenerId _report = 0;
    bool _spawned = false;
};

// Reads a spawn table; a missing or malformed one is a ContentError naming the field.
std::vector<SpawnEntry> ReadSpawnTable(const std::filesystem::path& file);

// The scene's population, with the table of content/enemies/spawns.json
// (logged and left empty when it cannot be read).
CreaturePopulation& AddCreatures(Engine::Scene& scene, Voxel::VoxelEnvironment& environment, PlayerManager& player,
                                 const CreatureLayers& layers);

}  // namespace Brickvale
