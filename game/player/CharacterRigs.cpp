#include "game/player/CharacterRigs.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/BoxModel.h"
#include "game/player/RigClips.h"
#include "game/player/AnimatorHandler.h"
#include "game/player/PlayerManager.h"

namespace Brickvale {

namespace {

using Engine::AnimationClip;
using Engine::AnimatorController;
using Engine::AnimatorState;
using Engine::AnimatorTransition;
using Engine::ConditionMode;
using Engine::ParameterType;

constexpr std::uint32_t kSkin = 0xd9a066, kShirt = 0x3a7bd5, kTrousers = 0x2d3a6b, kHair = 0x4a3020;
constexpr std::uint32_t kHandle = 0x8b5a2b, kPickHead = 0x9aa4ad;

// A rotation-only track: keys of (time, Euler degrees).
std::shared_ptr<AnimationClip> SwingClip(std::vector<Engine::TransformTrack> tracks) {
    auto clip = Clip("Hit", kSwingLength, false, std::move(tracks));
    clip->events = {{kSwingHitTime, "Hit"}, {kSwingLength, "ResetHit"}};
    return clip;
}

AnimatorTransition When(std::string to, std::string parameter, ConditionMode mode, float threshold = 0.0f) {
    AnimatorTransition t;
    t.to = std::move(to);
    t.conditions.push_back({std::move(parameter), mode, threshold});
    return t;
}

AnimatorTransition AtEnd(std::string to) {
    AnimatorTransition t;
    t.to = std::move(to);
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    return t;
}

struct RigClips {
    std::shared_ptr<AnimationClip> idle, walk, swim, jump, hit;
};

std::shared_ptr<const AnimatorController> MakeController(const RigClips& clips) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Speed", ParameterType::Float}, {"IsSwim", ParameterType::Bool},
                              {"Jump", ParameterType::Trigger}, {"Hit", ParameterType::Trigger}};
    Engine::AnimatorLayer layer;
    layer.defaultState = "Idle";
    layer.anyState = {When("Hit", "Hit", ConditionMode::If), When("Jump", "Jump", ConditionMode::If)};
    AnimatorState idle{"Idle", clips.idle, 1.0f, false,
                       {When("Swim", "IsSwim", ConditionMode::If), When("Walk", "Speed", ConditionMode::Greater, 0.1f)}};
    AnimatorState walk{"Walk", clips.walk, 1.0f, false,
                       {When("Swim", "IsSwim", ConditionMode::If), When("Idle", "Speed", ConditionMode::Less, 0.1f)}};
    AnimatorState swim{"Swim", clips.swim, 1.0f, false, {When("Idle", "IsSwim", ConditionMode::IfNot)}};
    AnimatorState jump{"Jump", clips.jump, 1.0f, false, {AtEnd("Idle")}};
    AnimatorState hit{"Hit", clips.hit, 1.0f, false, {AtEnd("Idle")}};
    layer.states = {idle, walk, swim, jump, hit};
    controller->layers.push_back(std::move(layer));
    return controller;
}

Engine::GameObject& Part(Engine::Scene& scene, std::uint16_t layer, const char* name, Engine::GameObject& parent,
                         glm::vec3 joint, std::vector<Engine::ModelBox> boxes) {
    Engine::GameObject& part = scene.CreateObject(name, &parent);
    part.GetTransform().SetLocalPosition(joint);
    auto& model = part.AddComponent<Engine::BoxModel>();
    model.TextureLayer = layer;
    model.SetBoxes(std::move(boxes));
    return part;
}

}  // namespace

std::shared_ptr<const AnimatorController> FirstPersonController() {
    static const std::shared_ptr<const AnimatorController> controller = MakeController({
        Clip("Idle", 2.0f, true, {Swing("Arm", {{0.0f, {0, 0, 0}}, {1.0f, {-2, 0, 0}}, {2.0f, {0, 0, 0}}})}),
        Clip("Walk", 0.6f, true, {Swing("Arm", {{0.0f, {0, 0, 0}}, {0.3f, {-6, 3, 0}}, {0.6f, {0, 0, 0}}})}),
        Clip("Swim", 1.0f, true, {Swing("Arm", {{0.0f, {10, 0, 0}}, {0.5f, {-10, 0, 0}}, {1.0f, {10, 0, 0}}})}),
        Clip("Jump", 0.4f, false, {Swing("Arm", {{0.0f, {0, 0, 0}}, {0.2f, {8, 0, 0}}, {0.4f, {0, 0, 0}}})}),
        SwingClip({Swing("Arm", {{0.0f, {0, 0, 0}}, {kSwingHitTime, {-70, -10, 0}}, {kSwingLength, {0, 0, 0}}})}),
    });
    return controller;
}

std::shared_ptr<const AnimatorController> ThirdPersonController() {
    auto walkTracks = [](float arm, float leg, float length) {
        const float h = length * 0.5f;
        return std::vector<Engine::TransformTrack>{
            Swing("LeftArm", {{0.0f, {arm, 0, 0}}, {h, {-arm, 0, 0}}, {length, {arm, 0, 0}}}),
            Swing("RightArm", {{0.0f, {-arm, 0, 0}}, {h, {arm, 0, 0}}, {length, {-arm, 0, 0}}}),
            Swing("LeftLeg", {{0.0f, {-leg, 0, 0}}, {h, {leg, 0, 0}}, {length, {-leg, 0, 0}}}),
            Swing("RightLeg", {{0.0f, {leg, 0, 0}}, {h, {-leg, 0, 0}}, {length, {leg, 0, 0}}}),
        };
    };
    static const std::shared_ptr<const AnimatorController> controller = MakeController({
        Clip("Idle", 2.0f, true, walkTracks(3.0f, 0.0f, 2.0f)),
        Clip("Walk", 0.6f, true, walkTracks(30.0f, 30.0f, 0.6f)),
        Clip("Swim", 1.0f, true,
             {Swing("LeftArm", {{0.0f, {-160, 0, -20}}, {0.5f, {-20, 0, -60}}, {1.0f, {-160, 0, -20}}}),
              Swing("RightArm", {{0.0f, {-160, 0, 20}}, {0.5f, {-20, 0, 60}}, {1.0f, {-160, 0, 20}}}),
              Swing("LeftLeg", {{0.0f, {15, 0, 0}}, {0.5f, {-15, 0, 0}}, {1.0f, {15, 0, 0}}}),
              Swing("RightLeg", {{0.0f, {-15, 0, 0}}, {0.5f, {15, 0, 0}}, {1.0f, {-15, 0, 0}}})}),
        Clip("Jump", 0.4f, false,
             {Swing("LeftLeg", {{0.0f, {0, 0, 0}}, {0.2f, {-25, 0, 0}}, {0.4f, {0, 0, 0}}}),
              Swing("RightLeg", {{0.0f, {0, 0, 0}}, {0.2f, {10, 0, 0}}, {0.4f, {0, 0, 0}}}),
              Swing("LeftArm", {{0.0f, {0, 0, 0}}, {0.2f, {0, 0, -30}}, {0.4f, {0, 0, 0}}}),
              Swing("RightArm", {{0.0f, {0, 0, 0}}, {0.2f, {0, 0, 30}}, {0.4f, {0, 0, 0}}})}),
        SwingClip({Swing("RightArm", {{0.0f, {0, 0, 0}}, {0.1f, {-150, 0, 0}}, {kSwingHitTime, {-40, 0, 0}},
                                      {kSwingLength, {0, 0, 0}}})}),
    });
    return controller;
}

namespace {

// The rig object the scene already gave the player (its camera rigs may
// have made an empty one), emptied of placeholder children; else a new one.
Engine::GameObject& RigObject(Engine::Scene& scene, Engine::GameObject* existing, const char* name, Engine::GameObject& parent) {
    if (!existing) return scene.CreateObject(name, &parent);
    for (Engine::GameObject* child : existing->Children()) scene.Destroy(*child);
    return *existing;
}

Engine::Animator& RigAnimator(Engine::GameObject& rig, std::shared_ptr<const AnimatorController> controller) {
    auto* animator = rig.GetComponent<Engine::Animator>();
    if (!animator) animator = &rig.AddComponent<Engine::Animator>();
    animator->SetController(std::move(controller));
    return *animator;
}

void AddEvents(Engine::GameObject& rig, AnimatorHandler& handler) {
    auto* events = rig.GetComponent<AnimationEvent>();
    if (!events) events = &rig.AddComponent<AnimationEvent>();
    events->_animatorHandler = &handler;
}

}  // namespace

CharacterRigs AddCharacterRigs(Engine::Scene& scene, PlayerManager& player, Engine::GameObject& head,
                               std::uint16_t textureLayer) {
    CharacterRigs rigs;
    Engine::GameObject& body = player.GetGameObject();

    // First person: the right arm from below the view, pickaxe in the hand,
    // the block to place on the left.
    Engine::GameObject& first = RigObject(scene, player._modelFirstPerson, "ModelFirstPerson", head);
    Engine::GameObject& arm = Part(scene, textureLayer, "Arm", first, {0.35f, -0.35f, 0.3f}, {{{0.0f, 0.0f, 0.2f}, {0.12f, 0.12f, 0.45f}, kSkin}});
    Engine::GameObject& pickaxe = Part(scene, textureLayer, "Pickaxe", arm, {0.0f, 0.05f, 0.4f},
         {{{0.0f, 0.15f, 0.0f}, {0.04f, 0.4f, 0.04f}, kHandle}, {{0.0f, 0.33f, 0.0f}, {0.32f, 0.06f, 0.06f}, kPickHead}});
    Engine::GameObject& block = Part(scene, textureLayer, "Block", first, {-0.3f, -0.3f, 0.45f}, {{{0, 0, 0}, {0.18f, 0.18f, 0.18f}, 0x7fbf4f}});
    rigs.FirstPerson = &first;
    rigs.BlockInHand = &block;
    rigs.FirstPersonAnimator = &RigAnimator(first, FirstPersonController());

    // Third person: a blocky figure, feet at the bottom of the 1.8 capsule.
    Engine::GameObject& third = RigObject(scene, player._modelThirdPerson, "ModelThirdPerson", body);
    third.GetTransform().SetLocalPosition({0.0f, -0.9f, 0.0f});
    Part(scene, textureLayer, "Body", third, {0.0f, 0.75f, 0.0f}, {{{0.0f, 0.35f, 0.0f}, {0.5f, 0.7f, 0.25f}, kShirt}});
    Part(scene, textureLayer, "Head", third, {0.0f, 1.45f, 0.0f},
         {{{0.0f, 0.2f, 0.0f}, {0.4f, 0.4f, 0.4f}, kSkin}, {{0.0f, 0.38f, -0.02f}, {0.42f, 0.06f, 0.42f}, kHair}});
    Part(scene, textureLayer, "LeftArm", third, {-0.35f, 1.4f, 0.0f}, {{{0.0f, -0.3f, 0.0f}, {0.2f, 0.7f, 0.2f}, kSkin}});
    Engine::GameObject& rightArm = Part(scene, textureLayer, "RightArm", third, {0.35f, 1.4f, 0.0f}, {{{0.0f, -0.3f, 0.0f}, {0.2f, 0.7f, 0.2f}, kSkin}});
    Part(scene, textureLayer, "LeftLeg", third, {-0.13f, 0.75f, 0.0f}, {{{0.0f, -0.375f, 0.0f}, {0.24f, 0.75f, 0.24f}, kTrousers}});
    Part(scene, textureLayer, "RightLeg", third, {0.13f, 0.75f, 0.0f}, {{{0.0f, -0.375f, 0.0f}, {0.24f, 0.75f, 0.24f}, kTrousers}});
    Engine::GameObject& handPickaxe = Part(scene, textureLayer, "HandPickaxe", rightArm, {0.0f, -0.6f, 0.1f},
         {{{0.0f, 0.0f, 0.15f}, {0.05f, 0.05f, 0.45f}, kHandle}, {{0.0f, 0.0f, 0.38f}, {0.05f, 0.36f, 0.07f}, kPickHead}});
    Engine::GameObject& handBlock = Part(scene, textureLayer, "HandBlock", rightArm, {0.0f, -0.65f, 0.15f}, {{{0, 0, 0}, {0.2f, 0.2f, 0.2f}, 0x7fbf4f}});
    rigs.ThirdPerson = &third;
    rigs.ThirdPersonAnimator = &RigAnimator(third, ThirdPersonController());
    third.SetActive(false);  // the game starts in first person

    auto* handler = body.GetComponent<AnimatorHandler>();
    if (!handler) handler = &body.AddComponent<AnimatorHandler>();
    handler->_playerManager = &player;
    handler->_animatorFirstPerson = rigs.FirstPersonAnimator;
    handler->_animatorThirdPerson = rigs.ThirdPersonAnimator;
    AddEvents(first, *handler);
    AddEvents(third, *handler);

    // What the camera modes and the actions switch on and off.
    pickaxe.SetActive(false);
    handPickaxe.SetActive(false);
    player._animatorHandler = handler;
    player._modelFirstPerson = &first;
    player._modelThirdPerson = &third;
    player._pickaxeFirstPerson = &pickaxe;
    player._pickaxeThirdPerson = &handPickaxe;
    player._blockFirstPerson = &block;
    player._blockThirdPerson = &handBlock;
    rigs.Handler = handler;
    return rigs;
}

}  // namespace Brickvale
