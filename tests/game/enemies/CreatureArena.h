/*
 * Puts a zombie into the player's arena for a test. Spawn builds the navigation area on its first
 * call and reuses it afterwards, so creatures spawned later in the same test share it.
 */
#pragma once
#include <glm/glm.hpp>

#include "game/enemies/CreatureKinds.h"
#include "game/enemies/Creatures.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/NavArea.h"
#include "tests/game/player/PlayerWorldArena.h"

namespace Brickvale::Testing {

// A creature in the player's cleared arena, on a navigation area of its own.
class CreatureArena : public PlayerWorldArena {
protected:
    EnemyManager& Spawn(glm::ivec3 relative, bool ambush = false) {
        Engine::Scene& scene = Player->GetScene();
        if (!Area) {
            Area = &scene.CreateObject("TestArea").AddComponent<NavArea>();
            Area->Environment = Env;
            Area->Centre = Origin;
            Area->HalfHeight = 6;
        }
        CreatureSpawn spawn;
        spawn.Kind = FindCreatureKind("Zombie");
        // Half a unit in x and z centres the creature on its cell; y stays on the whole number.
        spawn.Position = glm::vec3(Origin + relative) + glm::vec3(0.5f, 0.0f, 0.5f);
        spawn.Ambush = ambush;
        // Layer 9 is left out of the detection mask, so creatures do not detect one another.
        EnemyManager& enemy = AddCreature(scene, *Area, spawn, {.Creature = 9, .Detection = Engine::AllLayers & ~Engine::LayerBit(9)});
        Game().Frames(2);
        return enemy;
    }
    NavArea* Area = nullptr;
};

}  // namespace Brickvale::Testing
