/*
 * Defines the creature kinds, the animator controller they share and the box models they are built
 * from. The kinds and the controller are each made once on first use and kept for the rest of the
 * program, so pointers to them can be handed out freely. Clips, states, attacks and model parts
 * are tied together only by name: a clip turns the part its track names, and an attack's
 * ActionAnimation has to match a controller state. BuildCreatureModel picks the shape and colours
 * from the kind's name.
 */
#include "game/enemies/CreatureKinds.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/BoxModel.h"
#include "game/player/RigClips.h"

namespace Brickvale {

namespace {

using Engine::AnimationClip;
using Engine::AnimatorState;
using Engine::AnimatorTransition;
using Engine::ConditionMode;
using Engine::ParameterType;

// Sets only what differs between attacks; distances, angles and combo fields keep the defaults of
// EnemyAttackAction.
EnemyAttackAction Attack(std::string animation, int score, float recovery) {
    EnemyAttackAction a;
    a.ActionAnimation = std::move(animation);
    a.AttackScore = score;
    a.RecoveryTime = recovery;
    return a;
}

std::vector<CreatureKind> MakeKinds() {
    // The numbers are height, radius, speed and health level, in the order of the struct's fields.
    std::vector<CreatureKind> kinds = {
        {"Zombie", 1.8f, 0.4f, 2.2f, 10, {Attack("Attack_01", 3, 2.0f), Attack("Attack_02", 1, 2.5f)}},
        {"Spider", 0.9f, 0.45f, 3.0f, 6, {Attack("Attack_01", 3, 1.5f), Attack("Attack_02", 1, 2.0f)}},
        {"Golem", 2.2f, 0.6f, 1.6f, 20, {Attack("Attack_01", 3, 3.0f), Attack("Attack_02", 1, 3.0f)}},
    };
    // The combo links are made only now because the braced list copies its elements into the
    // vector, and pointers set earlier would refer to the discarded originals. For the same reason
    // a copied CreatureKind still points at the attacks of the one it was copied from. Each kind
    // needs at least two attacks here.
    for (CreatureKind& kind : kinds) {
        kind.Attacks[0].CanCombo = true;
        kind.Attacks[0].ComboAction = &kind.Attacks[1];
    }
    return kinds;
}

// Each arm swings with the opposite leg. The last key repeats the first, so the loop closes
// without a jump; a length of 0.7 puts the opposite pose at 0.35.
std::vector<Engine::TransformTrack> Stride(float arm, float leg, float length) {
    const float h = length * 0.5f;
    return {Swing("LeftArm", {{0.0f, {arm, 0, 0}}, {h, {-arm, 0, 0}}, {length, {arm, 0, 0}}}),
            Swing("RightArm", {{0.0f, {-arm, 0, 0}}, {h, {arm, 0, 0}}, {length, {-arm, 0, 0}}}),
            Swing("LeftLeg", {{0.0f, {-leg, 0, 0}}, {h, {leg, 0, 0}}, {length, {-leg, 0, 0}}}),
            Swing("RightLeg", {{0.0f, {leg, 0, 0}}, {h, {-leg, 0, 0}}, {length, {leg, 0, 0}}})};
}

AnimatorTransition When(std::string to, std::vector<Engine::TransitionCondition> conditions) {
    AnimatorTransition t;
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    return t;
}

// Leaves by exit time instead of a parameter, so one-shot clips return without any code asking for
// it.
AnimatorTransition AtEnd(std::string to) {
    AnimatorTransition t;
    t.to = std::move(to);
    t.hasExitTime = true;
    return t;
}

std::shared_ptr<const Engine::AnimatorController> MakeController() {
    auto controller = std::make_shared<Engine::AnimatorController>();
    // No transition below tests the two bools. Movement is driven by the two floats alone.
    controller->parameters = {{"Vertical", ParameterType::Float}, {"Horizontal", ParameterType::Float},
                              {"isInteracting", ParameterType::Bool}, {"canDoCombo", ParameterType::Bool}};
    Engine::AnimatorLayer layer;
    layer.defaultState = "Idle";
    // Arms raised in front, the zombie's way of standing.
    auto idle = Clip("Idle", 2.0f, true,
                     {Swing("LeftArm", {{0.0f, {-80, 0, 0}}, {1.0f, {-75, 0, 0}}, {2.0f, {-80, 0, 0}}}),
                      Swing("RightArm", {{0.0f, {-80, 0, 0}}, {1.0f, {-85, 0, 0}}, {2.0f, {-80, 0, 0}}})});
    auto walk = Clip("Walk", 0.7f, true, Stride(25.0f, 30.0f, 0.7f));
    // The arm rises to -170 by 0.25, strikes down to -20 by 0.45 and ends at -80, the pose Idle
    // starts from, so the return does not jump.
    auto attack1 = Clip("Attack_01", 0.7f, false,
                        {Swing("RightArm", {{0.0f, {-80, 0, 0}}, {0.25f, {-170, 0, 0}}, {0.45f, {-20, 0, 0}}, {0.7f, {-80, 0, 0}}}),
                         Swing("Body", {{0.0f, {0, 0, 0}}, {0.45f, {15, 0, 0}}, {0.7f, {0, 0, 0}}})});
    // The combo window opens at 0.3 and closes at 0.65, just before the clip ends at 0.7.
    // Attack_02 has no such events, so it opens no window of its own.
    attack1->events = {{0.3f, "EnableCombo"}, {0.65f, "DisableCombo"}};
    auto attack2 = Clip("Attack_02", 0.8f, false,
                        {Swing("LeftArm", {{0.0f, {-80, 0, 0}}, {0.3f, {-170, 0, 0}}, {0.5f, {-10, 0, 0}}, {0.8f, {-80, 0, 0}}}),
                         Swing("RightArm", {{0.0f, {-80, 0, 0}}, {0.3f, {-170, 0, 0}}, {0.5f, {-10, 0, 0}}, {0.8f, {-80, 0, 0}}}),
                         Swing("Body", {{0.0f, {0, 0, 0}}, {0.5f, {20, 0, 0}}, {0.8f, {0, 0, 0}}})});
    auto damage = Clip("Damage_01", 0.4f, false,
                       {Swing("Body", {{0.0f, {0, 0, 0}}, {0.1f, {-20, 0, 0}}, {0.4f, {0, 0, 0}}}),
                        Swing("Head", {{0.0f, {0, 0, 0}}, {0.1f, {-25, 0, 0}}, {0.4f, {0, 0, 0}}})});
    auto dead = Clip("Dead_01", 0.6f, false, {Swing("", {{0.0f, {0, 0, 0}}, {0.6f, {-90, 0, 0}}})});

    // Idle has a separate transition for each way of starting to move, while the return to Idle
    // puts all its limits into one. A negative Vertical does not start Walk, since no transition
    // tests for it.
    const std::vector<Engine::TransitionCondition> still = {{"Vertical", ConditionMode::Less, 0.1f},
                                                            {"Horizontal", ConditionMode::Less, 0.1f},
                                                            {"Horizontal", ConditionMode::Greater, -0.1f}};
    AnimatorState idleState{"Idle", idle, 1.0f, false,
                            {When("Walk", {{"Vertical", ConditionMode::Greater, 0.1f}}),
                             When("Walk", {{"Horizontal", ConditionMode::Greater, 0.1f}}),
                             When("Walk", {{"Horizontal", ConditionMode::Less, -0.1f}})}};
    AnimatorState walkState{"Walk", walk, 1.0f, false, {When("Idle", still)}};
    // Attacks and damage go back to Idle when their clips end. Dead_01 has no transition out, so
    // the body stays in its final pose.
    layer.states = {idleState,
                    walkState,
                    {"Attack_01", attack1, 1.0f, false, {AtEnd("Idle")}},
                    {"Attack_02", attack2, 1.0f, false, {AtEnd("Idle")}},
                    {"Damage_01", damage, 1.0f, false, {AtEnd("Idle")}},
                    {"Dead_01", dead, 1.0f, false, {}}};
    controller->layers.push_back(std::move(layer));
    return controller;
}

struct Look {
    std::uint32_t skin, shirt, legs, eyes;
};

// The joint is the part's origin and the boxes are placed relative to it, so a clip's rotation
// pivots the part there, at a shoulder or hip for instance.
void Part(Engine::Scene& scene, std::uint16_t layer, const char* name, Engine::GameObject& parent, glm::vec3 joint,
          std::vector<Engine::ModelBox> boxes) {
    Engine::GameObject& part = scene.CreateObject(name, &parent);
    part.GetTransform().SetLocalPosition(joint);
    auto& model = part.AddComponent<Engine::BoxModel>();
    model.TextureLayer = layer;
    model.SetBoxes(std::move(boxes));
}

// A standing figure `h` tall: legs, body, head and arms in the rig's proportions.
void Biped(Engine::Scene& scene, Engine::GameObject& model, float h, float width, const Look& c, std::uint16_t layer) {
    // Proportions are written for a figure 1.8 tall and 0.5 wide. The zombie gets 1 for both
    // factors; the golem, at 2.2 and 0.8, gets about 1.22 and 1.6.
    const float s = h / 1.8f;
    const float w = width / 0.5f;
    Part(scene, layer, "Body", model, {0, 0.75f * s, 0}, {{{0, 0.35f * s, 0}, {0.5f * w, 0.7f * s, 0.28f * w}, c.shirt}});
    // The eyes are centred on the front face of the head, 0.2 * s forward, so half of their 0.02
    // thickness stands out and stays visible.
    Part(scene, layer, "Head", model, {0, 1.45f * s, 0},
         {{{0, 0.2f * s, 0}, {0.4f * s, 0.4f * s, 0.4f * s}, c.skin},
          {{-0.09f * s, 0.24f * s, 0.2f * s}, {0.08f * s, 0.06f * s, 0.02f}, c.eyes},
          {{0.09f * s, 0.24f * s, 0.2f * s}, {0.08f * s, 0.06f * s, 0.02f}, c.eyes}});
    Part(scene, layer, "LeftArm", model, {-0.35f * w, 1.4f * s, 0}, {{{0, -0.3f * s, 0}, {0.2f * w, 0.7f * s, 0.2f * w}, c.skin}});
    Part(scene, layer, "RightArm", model, {0.35f * w, 1.4f * s, 0}, {{{0, -0.3f * s, 0}, {0.2f * w, 0.7f * s, 0.2f * w}, c.skin}});
    // The hip is at 0.75 * s and the leg box reaches down exactly that far, which puts the feet at
    // the model's origin.
    Part(scene, layer, "LeftLeg", model, {-0.13f * w, 0.75f * s, 0}, {{{0, -0.375f * s, 0}, {0.24f * w, 0.75f * s, 0.24f * w}, c.legs}});
    Part(scene, layer, "RightLeg", model, {0.13f * w, 0.75f * s, 0}, {{{0, -0.375f * s, 0}, {0.24f * w, 0.75f * s, 0.24f * w}, c.legs}});
}

// Low and wide: the arms are the front legs, the legs the back ones.
void Spider(Engine::Scene& scene, Engine::GameObject& model, std::uint16_t layer) {
    constexpr std::uint32_t body = 0x2b2b30, leg = 0x1c1c20, eye = 0xe02020;
    Part(scene, layer, "Body", model, {0, 0.35f, 0}, {{{0, 0.15f, -0.15f}, {0.8f, 0.4f, 0.8f}, body}});
    Part(scene, layer, "Head", model, {0, 0.45f, 0.35f},
         {{{0, 0, 0.1f}, {0.5f, 0.35f, 0.3f}, body}, {{-0.12f, 0.05f, 0.26f}, {0.08f, 0.08f, 0.02f}, eye},
          {{0.12f, 0.05f, 0.26f}, {0.08f, 0.08f, 0.02f}, eye}});
    // Each leg box is centred 0.35 from its joint and is 0.7 long, so it starts at the joint and
    // reaches outward. These sizes are fixed and do not follow the kind's Height.
    Part(scene, layer, "LeftArm", model, {-0.4f, 0.4f, 0.2f}, {{{-0.35f, -0.15f, 0.1f}, {0.7f, 0.1f, 0.1f}, leg}});
    Part(scene, layer, "RightArm", model, {0.4f, 0.4f, 0.2f}, {{{0.35f, -0.15f, 0.1f}, {0.7f, 0.1f, 0.1f}, leg}});
    Part(scene, layer, "LeftLeg", model, {-0.4f, 0.4f, -0.3f}, {{{-0.35f, -0.15f, -0.1f}, {0.7f, 0.1f, 0.1f}, leg}});
    Part(scene, layer, "RightLeg", model, {0.4f, 0.4f, -0.3f}, {{{0.35f, -0.15f, -0.1f}, {0.7f, 0.1f, 0.1f}, leg}});
}

}  // namespace

const std::vector<CreatureKind>& CreatureKinds() {
    // Must stay a single lasting table: FindCreatureKind returns pointers into it, and its attacks
    // point at one another.
    static const std::vector<CreatureKind> kinds = MakeKinds();
    return kinds;
}

// The match is exact, including case.
const CreatureKind* FindCreatureKind(const std::string& name) {
    for (const CreatureKind& kind : CreatureKinds())
        if (kind.Name == name) return &kind;
    return nullptr;
}

std::shared_ptr<const Engine::AnimatorController> CreatureController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = MakeController();
    return controller;
}

// Any name other than Spider or Golem ends in the last branch and gets the zombie's look, so a new
// kind needs its own branch to look different.
void BuildCreatureModel(Engine::Scene& scene, Engine::GameObject& model, const CreatureKind& kind, std::uint16_t layer) {
    if (kind.Name == "Spider") Spider(scene, model, layer);
    else if (kind.Name == "Golem") Biped(scene, model, kind.Height, 0.8f, {0x8a8d91, 0x6e7175, 0x55585c, 0x40e0ff}, layer);
    else Biped(scene, model, kind.Height, 0.5f, {0x6fae5a, 0x3f7f9f, 0x33406b, 0x101010}, layer);
}

}  // namespace Brickvale
