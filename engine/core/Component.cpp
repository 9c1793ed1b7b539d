/*
 * Runs a component's lifecycle hooks and its routines. Flags record which hooks have run, so the
 * Run functions can be called again without repeating a hook, and OnEnable and OnDisable
 * alternate. Routines sit in a list that must not shrink while it is being stepped: stopping only
 * marks an entry, and the outermost step removes it.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _owner->GetTransform(); }
Scene& Component::GetScene() const { return _owner->GetScene(); }
Runtime& Component::GetRuntime() const { return GetScene().GetRuntime(); }
const Time& Component::GetTime() const { return GetRuntime().GetTime(); }

bool Component::IsActiveAndEnabled() const {
    return _enabled && _awoken && !_destroyed && _owner && _owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake the change is only recorded; RunAwake acts on it later.
    if (!_awoken || _destroyed || !_owner->ActiveInHierarchy()) return;
    if (enabled) {
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::RunAwake() {
    if (_awoken) return;
    // Set before the hook, so that SetEnabled called inside Awake takes effect at once. RunEnable
    // below then does nothing if OnEnable has already run.
    _awoken = true;
    Awake();
    if (_enabled && !_destroyPending && _owner->ActiveInHierarchy()) RunEnable();
}

void Component::RunEnable() {
    if (_enabledCalled) return;
    _enabledCalled = true;
    OnEnable();
}

void Component::RunDisable() {
    if (!_enabledCalled) return;
    _enabledCalled = false;
    OnDisable();
}

void Component::RunStart() {
    if (_started) return;
    _started = true;
    Start();
}

// Returns 0 if nothing was started; real ids begin at 1. A routine that finishes within Begin is
// not stored, so its id is returned but does not count as running. Only the object's activity is
// checked, not whether this component is enabled.
RoutineId Component::StartRoutine(Routine routine) {
    if (!routine.Valid() || _destroyed || !_owner->ActiveInHierarchy()) return 0;
    const RoutineId id = ++_lastRoutineId;
    routine.Begin(&GetTime());
    if (routine.Done()) return id;
    _routines.push_back({id, std::move(routine)});
    return id;
}

void Component::StopRoutine(RoutineId id) {
    for (auto& r : _routines) {
        if (r.id == id) r.stopped = true;
    }
    // Erasing during a step would shift the entries under the loop in StepRoutines.
    if (_steppingDepth == 0) std::erase_if(_routines, [](const RunningRoutine& r) { return r.stopped; });
}

void Component::StopAllRoutines() {
    for (auto& r : _routines) r.stopped = true;
    if (_steppingDepth == 0) _routines.clear();
}

bool Component::IsRoutineRunning(RoutineId id) const {
    return std::any_of(_routines.begin(), _routines.end(),
                       [id](const RunningRoutine& r) { return r.id == id && !r.stopped; });
}

std::size_t Component::RunningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(_routines.begin(), _routines.end(), [](const RunningRoutine& r) { return !r.stopped; }));
}

void Component::StepRoutines(Routine::Phase phase) {
    if (_routines.empty()) return;
    ++_steppingDepth;
    // Routines started during this step wait for the next one.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_routines[i].stopped) continue;
        // The routine may start others (growing the vector): step through a moved-out copy.
        Routine routine = std::move(_routines[i].routine);
        const bool finished = routine.Step(phase);
        // Looked up by index again, as the step may have moved the vector's storage.
        if (finished || _routines[i].stopped) {
            _routines[i].stopped = true;  // stopped from inside: the frame goes with `routine`
        } else {
            _routines[i].routine = std::move(routine);
        }
    }
    --_steppingDepth;
    if (_steppingDepth == 0) std::erase_if(_routines, [](const RunningRoutine& r) { return r.stopped; });
}

}  // namespace Engine
