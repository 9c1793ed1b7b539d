#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

// The short-name hash of an animator state or parameter (FNV-1a, 32 bits).
std::int32_t AnimatorHash(std::string_view name);

enum class ParameterType : std::uint8_t { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

enum class ConditionMode : std::uint8_t { If, IfNot, Greater, Less };

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string to;
    std::vector<TransitionCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    float duration = 0.1f;  // seconds of cross-fade
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    bool applyRootMotion = false;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;  // checked before the current state's own

    const AnimatorState* Find(std::string_view state) const;
    const AnimatorState* FindByHash(std::int32_t hash) const;
};

// States, transitions and parameters shared by every animator that uses them.
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

}  // namespace Engine
