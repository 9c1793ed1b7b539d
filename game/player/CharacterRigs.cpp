#include "game/player/CharacterRigs.h"

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/BoxModel.h"
#include "engine/render/InsetView.h"
#include "game/player/AnimatorHandler.h"
#include "game/player/HandLight.h"
#include "game/player/HandPlacement.h"
#include "game/player/HeldBlock.h"
#include "game/player/Pickaxe.h"
#include "game/player/PlayerManager.h"
#include "game/player/RigClips.h"

namespace Brickvale {

namespace {

using Engine::AnimationClip;
using Engine::AnimatorController;
using Engine::AnimatorState;
using Engine::AnimatorTransition;
using Engine::ConditionMode;
using Engine::ParameterType;

constexpr std::uint32_t kSkin = 0xd9a066, kShirt = 0x3a7bd5, kTrousers = 0x2d3a6b, kHair = 0x4a3020;

// A swing's tracks ease in and out of every key.
Engine::TransformTrack Eased(Engine::TransformTrack track) {
    track.eased = true;
    return track;
}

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
    std::shared_ptr<AnimationClip> idle, walk, swim, jump, hit, place;
};

// The swing may start from any state; a jump or a placement only from the
// states that are not the swing, so the swing's reset event always comes.
std::shared_ptr<const AnimatorController> MakeController(const RigClips& clips) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Speed", ParameterType::Float}, {"IsSwim", ParameterType::Bool},
                              {"Jump", ParameterType::Trigger}, {"Hit", ParameterType::Trigger},
                              {"Place", ParameterType::Trigger}};
    Engine::AnimatorLayer layer;
    layer.defaultState = "Idle";
    layer.anyState = {When("Hit", "Hit", ConditionMode::If)};
    const auto jump = When("Jump", "Jump", ConditionMode::If);
    const auto place = When("Place", "Place", ConditionMode::If);
    AnimatorState idle{"Idle", clips.idle, 1.0f, false,
                       {jump, place, When("Swim", "IsSwim", ConditionMode::If),
                        When("Walk", "Speed", ConditionMode::Greater, 0.1f)}};
    AnimatorState walk{"Walk", clips.walk, 1.0f, false,
                       {jump, place, When("Swim", "IsSwim", ConditionMode::If),
                        When("Idle", "Speed", ConditionMode::Less, 0.1f)}};
    AnimatorState swim{"Swim", clips.swim, 1.0f, false, {jump, place, When("Idle", "IsSwim", ConditionMode::IfNot)}};
    AnimatorState jumping{"Jump", clips.jump, 1.0f, false, {place, AtEnd("Idle")}};
    AnimatorState hit{"Hit", clips.hit, 1.0f, false, {AtEnd("Idle")}};
    AnimatorState placing{"Place", clips.place, 1.0f, false, {jump, AtEnd("Idle")}};
    layer.states = {idle, walk, swim, jumping, hit, placing};
    controller->layers.push_back(std::move(layer));
    return controller;
}

// The first-person arm turns about the shoulder ("Arm") and the wrist
// ("Wrist"); every clip keys both, so none leaves the other where the last
// one put it.
std::vector<Engine::TransformTrack> ArmTracks(std::vector<std::pair<float, glm::vec3>> arm,
                                              std::vector<std::pair<float, glm::vec3>> wrist) {
    return {Eased(Swing("Arm", std::move(arm))), Eased(Swing("Wrist", std::move(wrist)))};
}

}  // namespace

std::shared_ptr<const AnimatorController> FirstPersonController() {
    const glm::vec3 rest{0.0f};
    static const std::shared_ptr<const AnimatorController> controller = MakeController({
        Clip("Idle", 2.0f, true, ArmTracks({{0.0f, rest}, {1.0f, {-1.5f, 0, 0}}, {2.0f, rest}}, {{0.0f, rest}})),
        Clip("Walk", 0.6f, true,
             ArmTracks({{0.0f, rest}, {0.15f, {-2.5f, 2, 0}}, {0.3f, rest}, {0.45f, {-2.5f, -2, 0}}, {0.6f, rest}},
                       {{0.0f, rest}})),
        Clip("Swim", 1.0f, true, ArmTracks({{0.0f, {5, 0, 0}}, {0.5f, {-5, 0, 0}}, {1.0f, {5, 0, 0}}}, {{0.0f, rest}})),
        Clip("Jump", 0.4f, false, ArmTracks({{0.0f, rest}, {0.2f, {4, 0, 0}}, {0.4f, rest}}, {{0.0f, rest}})),
        // A short chop: a little lift, forward and down toward the aim at
        // the hit, back.
        SwingClip(ArmTracks({{0.0f, rest}, {0.09f, {-6, 2, 0}}, {kSwingHitTime, {10, -5, 0}}, {kSwingLength, rest}},
                            {{0.0f, rest}, {0.09f, {-16, 0, 0}}, {kSwingHitTime, {24, 0, 0}}, {kSwingLength, rest}})),
        Clip("Place", kPlaceLength, false,
             ArmTracks({{0.0f, rest}, {0.1f, {8, -4, 0}}, {kPlaceLength, rest}},
                       {{0.0f, rest}, {0.1f, {6, 0, 0}}, {kPlaceLength, rest}})),
    });
    return controller;
}

std::shared_ptr<const AnimatorController> ThirdPersonController() {
    // The right arm is a little forward, holding the tool or the block out.
    constexpr float hold = -28.0f;
    auto walkTracks = [](float arm, float leg, float length) {
        const float h = length * 0.5f;
        return std::vector<Engine::TransformTrack>{
            Swing("LeftArm", {{0.0f, {arm, 0, 0}}, {h, {-arm, 0, 0}}, {length, {arm, 0, 0}}}),
            Swing("RightArm", {{0.0f, {hold - arm * 0.5f, 0, 0}}, {h, {hold + arm * 0.5f, 0, 0}},
                               {length, {hold - arm * 0.5f, 0, 0}}}),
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
              Swing("RightArm", {{0.0f, {hold, 0, 0}}, {0.2f, {hold, 0, 30}}, {0.4f, {hold, 0, 0}}})}),
        // Up over the shoulder, down through the aim at the hit, back.
        SwingClip({Eased(Swing("RightArm", {{0.0f, {hold, 0, 0}}, {0.1f, {-105, 0, 0}}, {kSwingHitTime, {-40, 0, 0}},
                                            {kSwingLength, {hold, 0, 0}}}))}),
        Clip("Place", kPlaceLength, false,
             {Eased(Swing("RightArm", {{0.0f, {hold, 0, 0}}, {0.1f, {-60, 0, 0}}, {kPlaceLength, {hold, 0, 0}}}))}),
    });
    return controller;
}

namespace {

Engine::GameObject& Part(Engine::Scene& scene, std::uint16_t layer, const char* name, Engine::GameObject& parent,
                         glm::vec3 joint, std::vector<Engine::ModelBox> boxes) {
    Engine::GameObject& part = scene.CreateObject(name, &parent);
    part.GetTransform().SetLocalPosition(joint);
    auto& model = part.AddComponent<Engine::BoxModel>();
    model.TextureLayer = layer;
    model.SetBoxes(std::move(boxes));
    return part;
}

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

Engine::GameObject& Pickaxe(Engine::Scene& scene, const char* name, Engine::GameObject& parent,
                            const RigTextures& textures) {
    return Part(scene, textures.Steel, name, parent, glm::vec3(0.0f), PickaxeBoxes(textures));
}

Engine::GameObject& Block(Engine::Scene& scene, const char* name, Engine::GameObject& parent, PlayerManager& player,
                          HeldBlock*& held) {
    Engine::GameObject& block = Part(scene, 0, name, parent, glm::vec3(0.0f), {});
    held = &block.AddComponent<HeldBlock>();
    held->Player = &player;
    return block;
}

Engine::ModelBox Textured(Engine::ModelBox box, std::uint16_t layer, float tile) {
    box.FaceLayers = std::array<std::uint16_t, 6>{layer, layer, layer, layer, layer, layer};
    box.TileScale = tile;
    return box;
}

glm::quat Turn(glm::vec3 degrees) { return Engine::QuatFromEulerDegrees(degrees); }

// The first-person rig in its inset view (the eye at the origin looking
// along +z): the right arm rises from below the view's bottom edge
// to the hand, which holds the pickaxe or the block. The shoulder ("Arm")
// and the wrist ("Wrist") turn about the view's own axes, so a positive
// pitch chops forward and down, a negative yaw toward the aim at the left.
namespace FirstPersonPose {
// The view's line of sight near its top left corner: the hand below and
// right of the eye fills the rectangle, seen from above.
constexpr glm::vec2 ViewShift{-0.8f, 0.85f};
constexpr glm::vec3 Shoulder{0.62f, -1.12f, 1.5f};
constexpr glm::vec3 Hand{0.42f, -0.6f, 1.6f};
constexpr float ArmThickness = 0.23f;
constexpr glm::vec3 BlockCentre{0.27f, -0.33f, 1.7f};
constexpr float BlockSize = 0.48f;
constexpr glm::vec3 BlockTurn{-12.0f, 40.0f, 0.0f};
constexpr glm::vec3 PickaxeGrip{0.46f, -0.7f, 1.64f};
constexpr glm::vec3 PickaxeTurn{20.0f, -26.0f, 15.0f};
constexpr float PickaxeLength = 0.78f;
}  // namespace FirstPersonPose

struct FirstPersonParts {
    Engine::GameObject* Pickaxe = nullptr;
    Engine::GameObject* Block = nullptr;
};

FirstPersonParts BuildFirstPerson(Engine::Scene& scene, Engine::GameObject& first, PlayerManager& player,
                                  const RigTextures& textures, CharacterRigs& rigs) {
    namespace P = FirstPersonPose;
    const glm::vec3 along = P::Hand - P::Shoulder;
    const float length = glm::length(along);

    Engine::GameObject& shoulder = scene.CreateObject("Shoulder", &first);
    shoulder.GetTransform().SetLocalPosition(P::Shoulder);
    Engine::GameObject& arm = scene.CreateObject("Arm", &shoulder);
    // The arm's boxes run along its own +z from the shoulder to the hand:
    // the hand, and either the whole sleeve down out of the view or, where
    // the view stands above the screen's bottom edge, the sleeve's cuff.
    const float t = P::ArmThickness;
    Engine::GameObject& boxes = Part(scene, textures.Skin, "ArmBoxes", arm, glm::vec3(0.0f),
                                     {{{0.0f, 0.0f, length - 0.14f}, {t, t * 0.96f, 0.38f}, kSkin}});
    boxes.GetTransform().SetLocalRotation(glm::quatLookAtLH(along / length, glm::vec3(0.0f, 1.0f, 0.0f)));
    const float sleeveEnd = length - 0.32f;
    Engine::GameObject& sleeve = Part(scene, textures.Cloth, "Sleeve", boxes, glm::vec3(0.0f),
                                      {Textured({{0.0f, 0.0f, sleeveEnd * 0.5f - 0.2f}, {t * 1.06f, t * 1.06f, sleeveEnd + 0.4f}, kShirt},
                                                textures.Cloth, 3.0f)});
    Engine::GameObject& cuff = Part(scene, textures.Cloth, "Cuff", boxes, glm::vec3(0.0f),
                                    {Textured({{0.0f, 0.0f, sleeveEnd - 0.06f}, {t * 1.12f, t * 1.12f, 0.14f}, kShirt},
                                              textures.Cloth, 3.0f)});
    rigs.Hands->WholeArm = &sleeve;
    rigs.Hands->Cuff = &cuff;
    Engine::GameObject& wrist = scene.CreateObject("Wrist", &arm);
    wrist.GetTransform().SetLocalPosition(along);

    FirstPersonParts parts;
    parts.Pickaxe = &Pickaxe(scene, "Pickaxe", wrist, textures);
    parts.Pickaxe->GetTransform().SetLocalPosition(P::PickaxeGrip - P::Hand);
    parts.Pickaxe->GetTransform().SetLocalRotation(Turn(P::PickaxeTurn));
    parts.Pickaxe->GetTransform().SetLocalScale(glm::vec3(P::PickaxeLength));
    parts.Block = &Block(scene, "Block", wrist, player, rigs.FirstPersonBlock);
    parts.Block->GetTransform().SetLocalPosition(P::BlockCentre - P::Hand);
    parts.Block->GetTransform().SetLocalRotation(Turn(P::BlockTurn));
    parts.Block->GetTransform().SetLocalScale(glm::vec3(P::BlockSize));
    return parts;
}

}  // namespace

CharacterRigs AddCharacterRigs(Engine::Scene& scene, PlayerManager& player, Engine::GameObject& head,
                               const RigTextures& textures) {
    CharacterRigs rigs;
    Engine::GameObject& body = player.GetGameObject();

    // First person: drawn in its own view at the lower right of the screen.
    Engine::GameObject& first = RigObject(scene, player._modelFirstPerson, "ModelFirstPerson", head);
    first.AddComponent<Engine::InsetModelView>().View.Shift = FirstPersonPose::ViewShift;
    rigs.Hands = &first.AddComponent<HandPlacement>();
    first.AddComponent<HandLight>();
    const FirstPersonParts firstParts = BuildFirstPerson(scene, first, player, textures, rigs);
    rigs.FirstPerson = &first;
    rigs.BlockInHand = firstParts.Block;
    rigs.FirstPersonAnimator = &RigAnimator(first, FirstPersonController());

    // Third person: a blocky figure, feet at the bottom of the 1.8 capsule.
    Engine::GameObject& third = RigObject(scene, player._modelThirdPerson, "ModelThirdPerson", body);
    third.GetTransform().SetLocalPosition({0.0f, -0.9f, 0.0f});
    const std::uint16_t skin = textures.Skin, cloth = textures.Cloth;
    Part(scene, skin, "Body", third, {0.0f, 0.75f, 0.0f}, {Textured({{0.0f, 0.35f, 0.0f}, {0.5f, 0.7f, 0.25f}, kShirt}, cloth, 2.0f)});
    Part(scene, skin, "Head", third, {0.0f, 1.45f, 0.0f},
         {{{0.0f, 0.2f, 0.0f}, {0.4f, 0.4f, 0.4f}, kSkin}, {{0.0f, 0.38f, -0.02f}, {0.42f, 0.06f, 0.42f}, kHair}});
    Part(scene, skin, "LeftArm", third, {-0.35f, 1.4f, 0.0f}, {{{0.0f, -0.3f, 0.0f}, {0.2f, 0.7f, 0.2f}, kSkin}});
    Engine::GameObject& rightArm =
        Part(scene, skin, "RightArm", third, {0.35f, 1.4f, 0.0f}, {{{0.0f, -0.3f, 0.0f}, {0.2f, 0.7f, 0.2f}, kSkin}});
    Part(scene, skin, "LeftLeg", third, {-0.13f, 0.75f, 0.0f},
         {Textured({{0.0f, -0.375f, 0.0f}, {0.24f, 0.75f, 0.24f}, kTrousers}, cloth, 2.0f)});
    Part(scene, skin, "RightLeg", third, {0.13f, 0.75f, 0.0f},
         {Textured({{0.0f, -0.375f, 0.0f}, {0.24f, 0.75f, 0.24f}, kTrousers}, cloth, 2.0f)});
    // In the fist at the end of the arm: the pickaxe stands up from it with
    // its head across (its curve shows from behind), the block sits on the
    // outer side of the hand.
    Engine::GameObject& handPickaxe = Pickaxe(scene, "HandPickaxe", rightArm, textures);
    const glm::quat upright = Turn({37.0f, 0.0f, 0.0f}) * Turn({0.0f, 25.0f, 0.0f});
    handPickaxe.GetTransform().SetLocalPosition(glm::vec3(0.0f, -0.62f, 0.0f) - upright * glm::vec3(0.0f, 0.1f, 0.0f));
    handPickaxe.GetTransform().SetLocalRotation(upright);
    handPickaxe.GetTransform().SetLocalScale(glm::vec3(0.8f));
    Engine::GameObject& handBlock = Block(scene, "HandBlock", rightArm, player, rigs.ThirdPersonBlock);
    handBlock.GetTransform().SetLocalPosition({0.16f, -0.68f, 0.14f});
    handBlock.GetTransform().SetLocalScale(glm::vec3(0.3f));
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
    firstParts.Pickaxe->SetActive(false);
    handPickaxe.SetActive(false);
    player._animatorHandler = handler;
    player._modelFirstPerson = &first;
    player._modelThirdPerson = &third;
    player._pickaxeFirstPerson = firstParts.Pickaxe;
    player._pickaxeThirdPerson = &handPickaxe;
    player._blockFirstPerson = firstParts.Block;
    player._blockThirdPerson = &handBlock;
    rigs.Handler = handler;
    return rigs;
}

}  // namespace Brickvale
