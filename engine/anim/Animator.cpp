/*
 * Runs the layered state machines of a controller and poses objects from the clips they play. Each
 * Advance takes at most one transition per layer, moves the fading and current states on in time,
 * fires their clip events, then writes the pose and after it any root turn. Parameters hold the
 * inputs that transitions test; Enter and Play change the current state. State pointers lead into
 * the controller's own vectors, which the shared _controller keeps alive. Without a controller,
 * layers and parameters are empty, and the queries give 0, false or an empty name.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _parameters.clear();
    _layers.clear();
    _targets.clear();
    if (!_controller) return;
    for (const auto& p : _controller->parameters) {
        const float value = p.type == ParameterType::Float ? p.defaultFloat : (p.defaultBool ? 1.0f : 0.0f);
        _parameters.push_back({AnimatorHash(p.name), p.type, p.type == ParameterType::Trigger ? 0.0f : value});
    }
    _layers.resize(_controller->layers.size());
    for (std::size_t i = 0; i < _controller->layers.size(); ++i) {
        const AnimatorLayer& layer = _controller->layers[i];
        const AnimatorState* start = layer.Find(layer.defaultState);
        // A default that matches no state falls back to the first one; a layer with no states
        // keeps a null state.
        if (!start && !layer.states.empty()) start = &layer.states.front();
        _layers[i].current = {start, 0.0f};
    }
}

Animator::Parameter* Animator::FindParameter(std::string_view name) {
    const std::int32_t hash = AnimatorHash(name);
    for (auto& p : _parameters) {
        if (p.hash == hash) return &p;
    }
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    return const_cast<Animator*>(this)->FindParameter(name);
}

// The setters ignore unknown names and parameters of another type.
void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = FindParameter(name); p && p->type == ParameterType::Float) p->value = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = FindParameter(name); p && p->type == ParameterType::Bool) p->value = value ? 1.0f : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name); p && p->type == ParameterType::Trigger) p->value = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name); p && p->type == ParameterType::Trigger) p->value = 0.0f;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p ? p->value : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->value != 0.0f;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->type == ParameterType::Trigger && p->value != 0.0f;
}

std::int32_t Animator::GetCurrentStateShortNameHash(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size()) || !_layers[layer].current.state) return 0;
    return AnimatorHash(_layers[layer].current.state->name);
}

std::string_view Animator::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size()) || !_layers[layer].current.state) return {};
    return _layers[layer].current.state->name;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return 0.0f;
    const Playing& p = _layers[layer].current;
    if (!p.state || !p.state->clip || p.state->clip->length <= 0) return 0.0f;
    // Playback time is not wrapped: 5 s into a looping 2 s clip gives 2.5, and an exit time of 1
    // means one full loop.
    return p.time / p.state->clip->length;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(_layers.size()) && _layers[layer].previous.state != nullptr;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    return Play(AnimatorHash(state), layer, normalizedTime);
}

bool Animator::Play(std::int32_t stateHash, int layer, float normalizedTime) {
    if (!_controller || layer < 0 || layer >= static_cast<int>(_layers.size())) return false;
    const AnimatorState* state = _controller->layers[layer].FindByHash(stateHash);
    if (!state) return false;
    LayerState& ls = _layers[layer];
    // Dropping previous ends a running fade, so the pose below is the new state's alone.
    ls.previous = {};
    ls.fade = ls.fadeDuration = 0.0f;
    const float length = state->clip ? state->clip->length : 0.0f;
    ls.current = {state, normalizedTime * length};
    // Shows the new state at once; its events wait for Advance.
    ApplyPose();
    return true;
}

ListenerId Animator::AddEventHandler(std::string function, std::function<void()> handler) {
    _handlers.push_back({++_lastHandler, std::move(function), std::move(handler)});
    return _lastHandler;
}

void Animator::RemoveEventHandler(ListenerId id) {
    std::erase_if(_handlers, [id](const Handler& h) { return h.id == id; });
}

bool Animator::ConditionsHold(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        const Parameter* p = FindParameter(c.parameter);
        // A condition on an unknown parameter blocks the transition rather than being skipped.
        if (!p) return false;
        switch (c.mode) {
            case ConditionMode::If:
                if (p->value == 0.0f) return false;
                break;
            case ConditionMode::IfNot:
                if (p->value != 0.0f) return false;
                break;
            case ConditionMode::Greater:
                // A value equal to the threshold passes neither Greater nor Less, and the negated
                // test also rejects NaN.
                if (!(p->value > c.threshold)) return false;
                break;
            case ConditionMode::Less:
                if (!(p->value < c.threshold)) return false;
                break;
        }
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        if (Parameter* p = FindParameter(c.parameter); p && p->type == ParameterType::Trigger) p->value = 0.0f;
    }
}

void Animator::Enter(int layer, const AnimatorState& state, float duration) {
    LayerState& ls = _layers[layer];
    // The current state keeps its time as it becomes the fading one; a fade already running is
    // cut, as only one previous is held. A duration of 0 switches at once.
    ls.previous = duration > 0 ? ls.current : Playing{};
    ls.fadeDuration = duration;
    ls.fade = 0.0f;
    ls.current = {&state, 0.0f};
}

bool Animator::TryTransitions(int layer, const std::vector<AnimatorTransition>& transitions, bool anyState) {
    const LayerState& ls = _layers[layer];
    const AnimatorLayer& def = _controller->layers[layer];
    for (const auto& t : transitions) {
        const AnimatorState* to = def.Find(t.to);
        // Without the second test, an any-state transition whose condition stays true would
        // restart its own state on every step.
        if (!to || (anyState && to == ls.current.state)) continue;
        if (t.hasExitTime && NormalizedTime(layer) < t.exitTime) continue;
        if (!t.hasExitTime && t.conditions.empty()) continue;  // would fire every frame
        if (!ConditionsHold(t)) continue;
        // Triggers are spent only once the whole transition passes, so one that waits for its exit
        // time or another condition leaves them set.
        ConsumeTriggers(t);
        Enter(layer, *to, t.duration);
        return true;
    }
    return false;
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
    // Events in (from, to]; a clip entered at 0 fires its events at 0 too.
    for (const auto& e : clip.events) {
        // The open start keeps an event on a step boundary from firing twice: with steps 0.1 to
        // 0.2 and 0.2 to 0.3, an event at 0.2 fires in the first alone.
        const bool inRange = (e.time > from || (from <= 0.0f && e.time == 0.0f)) && e.time <= to;
        if (!inRange) continue;
        // Handlers may add or remove handlers: call a snapshot.
        const std::vector<Handler> handlers = _handlers;
        // A handler removed here is still called for this event; the next event takes a fresh
        // snapshot.
        for (const auto& h : handlers) {
            if (h.function == e.function && h.callback) h.callback();
        }
    }
}

float Animator::AdvancePlaying(Playing& playing, float dt, bool fireEvents) {
    float yawDelta = 0.0f;
    if (!playing.state || !playing.state->clip) {
        // A state without a clip counts plain seconds, ignoring both speeds.
        playing.time += dt;
        return 0.0f;
    }
    const AnimationClip& clip = *playing.state->clip;
    const float length = clip.length > 0 ? clip.length : 1e-6f;
    float remaining = dt * playing.state->speed * Speed;
    float t = playing.time;
    if (!clip.loop) {
        const float from = t;
        const float to = std::min(t + remaining, length);
        // Once the clip has reached its end, from is no longer below to, so the last events do not
        // repeat.
        if (fireEvents && to > from) FireEvents(clip, from, to);
        if (from == 0.0f && to == 0.0f && fireEvents) FireEvents(clip, 0.0f, 0.0f);
        yawDelta = clip.RootYawAt(to) - clip.RootYawAt(from);
        playing.time = t + remaining;  // normalised time may pass 1 for a finished clip
        return yawDelta;
    }
    // Looping: walk through each wrap so no event is skipped.
    float local = std::fmod(t, length);
    while (remaining > 0.0f) {
        // Each step stops at the clip's end. At 0.9 of a 1 s clip with 0.3 to go, the steps are
        // 0.9 to 1.0, then 0 to 0.2. With yaw running evenly from 0 to 90 this sums 9 + 18 = 27
        // degrees, where a single subtraction across the wrap would give 18 - 81 = -63.
        const float step = std::min(remaining, length - local);
        if (fireEvents) FireEvents(clip, local, local + step);
        yawDelta += clip.RootYawAt(local + step) - clip.RootYawAt(local);
        remaining -= step;
        t += step;
        local += step;
        if (local >= length) local = 0.0f;
    }
    playing.time = t;
    return yawDelta;
}

void Animator::Advance(float dt) {
    if (!_controller) return;
    float yaw = 0.0f;
    bool rootMotion = ApplyRootMotion;
    for (int i = 0; i < static_cast<int>(_layers.size()); ++i) {
        // Any-state transitions come first, and when one fires the state's own are not tried. A
        // state entered here already advances by dt below.
        if (!TryTransitions(i, _controller->layers[i].anyState, true) && _layers[i].current.state) {
            TryTransitions(i, _layers[i].current.state->transitions, false);
        }
        LayerState& ls = _layers[i];
        if (ls.previous.state) {
            AdvancePlaying(ls.previous, dt, true);
            // The fade counts plain dt, so playback speed does not change its length.
            ls.fade += dt;
            if (ls.fade >= ls.fadeDuration) ls.previous = {};
        }
        const float layerYaw = AdvancePlaying(ls.current, dt, true);
        if (i == 0) {
            yaw = layerYaw;
            if (ls.current.state && ls.current.state->applyRootMotion) rootMotion = true;
        }
    }
    // Stored before AnimatorMove is raised, so that listeners can read it through DeltaRotation.
    _deltaRotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    // The pose goes first: a track on the root object sets its rotation outright and would
    // overwrite the turn.
    ApplyPose();
    if (rootMotion && yaw != 0.0f) {
        if (AnimatorMove.Empty()) {
            Transform& t = GetTransform();
            t.SetRotation(t.Rotation() * _deltaRotation);
        } else {
            AnimatorMove.Invoke();
        }
    }
}

void Animator::Update() { Advance(GetTime().DeltaTime); }

GameObject* Animator::Target(const std::string& name) {
    for (const auto& [n, o] : _targets) {
        if (n == name) return o;
    }
    GameObject* found = name.empty() ? &GetGameObject() : GetGameObject().FindDescendant(name);
    // Misses are cached as null too; SetController clears the list.
    _targets.emplace_back(name, found);
    return found;
}

void Animator::ApplyPose() {
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        LayerState& ls = _layers[i];
        if (!ls.current.state || !ls.current.state->clip) continue;
        const AnimationClip& clip = *ls.current.state->clip;
        const float len = clip.length > 0 ? clip.length : 1.0f;
        // A looping clip wraps, 2.5 s of a 1 s clip becoming 0.5; any other holds its last pose.
        const float time = clip.loop ? std::fmod(ls.current.time, len) : std::min(ls.current.time, len);
        const AnimationClip* fromClip =
            ls.previous.state && ls.previous.state->clip ? ls.previous.state->clip.get() : nullptr;
        // 0 is all old clip and 1 all new: 0.025 s into a 0.1 s fade gives 0.25.
        const float blend = fromClip && ls.fadeDuration > 0 ? std::clamp(ls.fade / ls.fadeDuration, 0.0f, 1.0f) : 1.0f;
        // Later layers overwrite earlier ones where both animate the same part of an object. Only
        // the incoming clip's tracks are written, so objects moved by the old clip alone are not
        // touched here.
        for (const auto& track : clip.tracks) {
            GameObject* target = Target(track.target);
            if (!target) continue;
            TransformKey key = clip.Sample(track, time);
            if (fromClip && blend < 1.0f) {
                for (const auto& other : fromClip->tracks) {
                    if (other.target != track.target) continue;
                    const float flen = fromClip->length > 0 ? fromClip->length : 1.0f;
                    const float ft =
                        fromClip->loop ? std::fmod(ls.previous.time, flen) : std::min(ls.previous.time, flen);
                    const TransformKey from = fromClip->Sample(other, ft);
                    key.position = glm::mix(from.position, key.position, blend);
                    key.rotation = glm::mix(from.rotation, key.rotation, blend);
                    key.scale = glm::mix(from.scale, key.scale, blend);
                }
            }
            Transform& t = target->GetTransform();
            if (track.animatesPosition) t.SetLocalPosition(key.position);
            if (track.animatesRotation) t.SetLocalEulerAngles(key.rotation);
            if (track.animatesScale) t.SetLocalScale(key.scale);
        }
    }
}

}  // namespace Engine
