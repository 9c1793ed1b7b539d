#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Engine {

// Plays an AnimatorController on the object it sits on: parameters drive
// transitions between states, each state's clip poses the object's children
// by name, clip events call named handlers, and a clip's root yaw becomes
// root motion.
class Animator : public Component {
public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;

    std::int32_t GetCurrentStateShortNameHash(int layer = 0) const;
    std::string_view CurrentStateName(int layer = 0) const;
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    // Jumps to a state at once (no cross-fade). False if the layer has no such state.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    bool Play(std::int32_t stateHash, int layer = 0, float normalizedTime = 0.0f);

    // Handlers for the events placed in clips, by function name.
    ListenerId AddEventHandler(std::string function, std::function<void()> handler);
    void RemoveEventHandler(ListenerId id);

    bool ApplyRootMotion = false;
    float Speed = 1.0f;
    // Rotation the root motion produced in the last step.
    glm::quat DeltaRotation() const { return _deltaRotation; }
    // Raised after each step that produced root motion; with listeners, they
    // apply it themselves, otherwise the animator turns its own object.
    Event<> AnimatorMove;

    // One step of the state machines; Update() calls it with the frame delta.
    void Advance(float dt);
    void Update() override;

private:
    struct Parameter {
        std::int32_t hash;
        ParameterType type;
        float value;  // bools and triggers as 0/1
    };
    struct Playing {
        const AnimatorState* state = nullptr;
        float time = 0.0f;  // seconds
    };
    struct LayerState {
        Playing current;
        Playing previous;  // the state fading out
        float fade = 0.0f;
        float fadeDuration = 0.0f;
    };
    struct Handler {
        ListenerId id;
        std::string function;
        std::function<void()> callback;
    };

    Parameter* FindParameter(std::string_view name);
    const Parameter* FindParameter(std::string_view name) const;
    bool ConditionsHold(const AnimatorTransition& t);
    void ConsumeTriggers(const AnimatorTransition& t);
    bool TryTransitions(int layer, const std::vector<AnimatorTransition>& transitions, bool anyState);
    void Enter(int layer, const AnimatorState& state, float duration);
    float AdvancePlaying(Playing& playing, float dt, bool fireEvents);
    void FireEvents(const AnimationClip& clip, float from, float to);
    void ApplyPose();
    GameObject* Target(const std::string& name);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Parameter> _parameters;
    std::vector<LayerState> _layers;
    std::vector<Handler> _handlers;
    ListenerId _lastHandler = 0;
    glm::quat _deltaRotation{1, 0, 0, 0};
    std::vector<std::pair<std::string, GameObject*>> _targets;
};

}  // namespace Engine
