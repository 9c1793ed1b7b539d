/*
 * Assembles a creature in the scene as a tree of objects built from its kind and its spawn data.
 * AddCreature makes the body with its physics parts, hangs the model, health bar and behaviour
 * states under it as children, and then adds the components that move it and keep its health. The
 * helpers set the pointers between these parts. The EnemyManager comes last and receives the first
 * state from AddStates, from which its updates run the behaviour.
 */
#include "game/enemies/Creatures.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxModel.h"
#include "game/enemies/CreatureKinds.h"
#include "game/enemies/EnemyAnimatorManager.h"
#include "game/enemies/EnemyLocomotion.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/EnemyStats.h"
#include "game/enemies/NavArea.h"
#include "game/enemies/NavMeshAgent.h"
#include "game/enemies/ResetAnimatorBool.h"
#include "game/enemies/StateMath.h"
#include "game/enemies/UIEnemyHealthBar.h"
#include "game/enemies/WorldBar.h"

namespace Brickvale {

namespace {

// The bar's origin sits 0.35 above the kind's height, so a creature 1.8 tall carries it at 2.15.
// The coloured fill is an object of its own below the bar, which lets WorldBar address it apart
// from the backing.
void AddHealthBar(Engine::Scene& scene, Engine::GameObject& body, float height, std::uint16_t textureLayer) {
    constexpr float kWidth = 0.8f;
    Engine::GameObject& bar = scene.CreateObject("HealthBar", &body);
    bar.GetTransform().SetLocalPosition({0.0f, height + 0.35f, 0.0f});
    auto& back = bar.AddComponent<Engine::BoxModel>();
    back.TextureLayer = textureLayer;
    // The backing is 0.04 wider and taller than the fill and 0.01 thinner, which leaves a dark rim
    // round the fill and lets the fill stand out from it.
    back.SetBoxes({{{0, 0, 0}, {kWidth + 0.04f, 0.14f, 0.02f}, 0x202020}});
    Engine::GameObject& fill = scene.CreateObject("Fill", &bar);
    auto& fillBox = fill.AddComponent<Engine::BoxModel>();
    fillBox.TextureLayer = textureLayer;
    fillBox.SetBoxes({{{0, 0, 0}, {kWidth, 0.1f, 0.03f}, 0xd83a2e}});
    auto& slider = bar.AddComponent<WorldBar>();
    slider.Fill = &fill;
    // Must stay equal to the width of the fill box, since WorldBar is told the full length here
    // and does not get it from the box.
    slider.Width = kWidth;
    bar.SetActive(false);
}

// The animator and EnemyAnimatorManager share the model object because the manager looks for an
// unset animator on its own object, and for the controller in its parents.
Engine::Animator& AddModel(Engine::Scene& scene, Engine::GameObject& body, const CreatureKind& kind, std::uint16_t textureLayer) {
    Engine::GameObject& model = scene.CreateObject("Model", &body);
    BuildCreatureModel(scene, model, kind, textureLayer);
    auto& animator = model.AddComponent<Engine::Animator>();
    animator.SetController(CreatureController());
    // One component handles one flag in one state, so two states and two flags make four. A flag
    // that stayed true after an attack would keep IsInteracting set, and HandleMovement would go
    // on stopping the agent.
    for (const char* state : {"Idle", "Walk"}) {
        auto& reset = model.AddComponent<ResetAnimatorBool>();
        reset.StateName = state;
        reset.TargetBool = "isInteracting";
        reset.Status = false;
        auto& combo = model.AddComponent<ResetAnimatorBool>();
        combo.StateName = state;
        combo.TargetBool = "canDoCombo";
        combo.Status = false;
    }
    model.AddComponent<EnemyAnimatorManager>();
    return animator;
}

// The six states on a child of their own, wired to one another.
State* AddStates(Engine::Scene& scene, Engine::GameObject& body, const CreatureKind& kind, const CreatureSpawn& spawn,
                 Engine::LayerMask detection) {
    Engine::GameObject& states = scene.CreateObject("States", &body);
    auto& idle = states.AddComponent<IdleState>();
    auto& ambush = states.AddComponent<AmbushState>();
    auto& pursue = states.AddComponent<PursueTargetState>();
    auto& stance = states.AddComponent<CombatStanceState>();
    auto& attack = states.AddComponent<AttackState>();
    auto& rotate = states.AddComponent<RotateTowardsTargetState>();
    // The links run in circles, for example pursue to stance and back, so all the states are
    // created before the first pointer is set.
    idle.PursueTargetState = &pursue;
    idle.DetectionLayer = detection;
    ambush.PursueTargetState = &pursue;
    ambush.DetectionLayer = detection;
    ambush.IsSleeping = true;
    ambush.SleepAnimation = "Idle";
    ambush.WakeAnimation = "Walk";
    pursue.CombatStanceState = &stance;
    pursue.RotateTowardsTargetState = &rotate;
    stance.AttackState = &attack;
    stance.PursueTargetState = &pursue;
    // The combo follow-up is reached only through the first attack.
    stance.EnemyAttacks.push_back(&kind.Attacks.front());
    attack.RotateTowardsTargetState = &rotate;
    attack.CombatStanceState = &stance;
    attack.PursueTargetState = &pursue;
    rotate.CombatStanceState = &stance;
    // Both waiting states are built for every creature and the spawn flag only picks the first
    // one. None of the links above leads back to idle or ambush, so neither is entered again
    // through them.
    if (spawn.Ambush) return &ambush;
    return &idle;
}

}  // namespace

EnemyManager& AddCreature(Engine::Scene& scene, NavArea& area, const CreatureSpawn& spawn, const CreatureLayers& layers,
                          std::uint16_t textureLayer) {
    // Kind must not be null and must have at least one attack. The stance state keeps the address
    // of the first attack, so the kind has to outlive the creature and its attack list must not be
    // reallocated.
    const CreatureKind& kind = *spawn.Kind;
    Engine::GameObject& body = scene.CreateObject(kind.Name);
    body.Layer = layers.Creature;
    body.GetTransform().SetPosition(spawn.Position);
    body.GetTransform().SetRotation(StateMath::YawRotation(spawn.Yaw));
    auto& rigidbody = body.AddComponent<Engine::Rigidbody>();
    // The navigation agent moves the body, so gravity and physics forces must not move it as well.
    rigidbody.IsKinematic = true;
    rigidbody.UseGravity = false;
    auto& collider = body.AddComponent<Engine::CapsuleCollider>();
    collider.Radius = kind.Radius;
    collider.Height = kind.Height;
    // The body's origin is at the feet, so the capsule is raised by half its height: a kind 1.8
    // tall gets its centre at 0.9.
    collider.Center = {0.0f, kind.Height * 0.5f, 0.0f};
    Engine::GameObject& blockerObject = scene.CreateObject("CollisionBlocker", &body);
    blockerObject.Layer = layers.Creature;
    auto& blocker = blockerObject.AddComponent<Engine::CapsuleCollider>();
    // Slightly wider than the body's capsule and on the same centre, so the two overlap all the
    // time. EnemyLocomotion turns off collision between them in Start, for which it needs both
    // pointers set below.
    blocker.Radius = kind.Radius + 0.05f;
    blocker.Height = kind.Height;
    blocker.Center = collider.Center;

    AddModel(scene, body, kind, textureLayer);
    AddHealthBar(scene, body, kind.Height, textureLayer);

    auto& agent = body.AddComponent<NavMeshAgent>();
    agent.Area = &area;
    // The agent gets the same radius and height as the capsule, so that paths are planned for the
    // size the body really has.
    agent.Params.Radius = kind.Radius;
    agent.Params.Height = kind.Height;
    agent.Params.MaxSpeed = kind.Speed;
    auto& locomotion = body.AddComponent<EnemyLocomotion>();
    locomotion.CharacterCollider = &collider;
    locomotion.CharacterCollisionBlocker = &blocker;
    locomotion.DetectionLayer = layers.Detection;
    body.AddComponent<UIEnemyHealthBar>();
    auto& stats = body.AddComponent<EnemyStats>();
    stats.HealthLevel = kind.HealthLevel;

    auto& enemy = body.AddComponent<EnemyManager>();
    // The states draw from this generator, so equal seeds give equal sequences of draws. Creatures
    // that should behave differently need different seeds.
    enemy.Random.seed(spawn.Seed);
    enemy.AllowAIToPerformCombos = true;
    enemy.ComboLikelyHood = 30.0f;
    enemy.CurrentState = AddStates(scene, body, kind, spawn, layers.Detection);
    return enemy;
}

}  // namespace Brickvale
