#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

class GameObject;
class Scene;
class Runtime;
class Transform;
struct Time;

using RoutineId = std::uint64_t;

// Behaviour attached to a scene object. The engine calls the lifecycle hooks:
// Awake once when the object is first active, OnEnable/OnDisable whenever the
// component becomes active and enabled or stops being so, Start before its
// first Update or FixedUpdate, and OnDestroy when it is destroyed.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    [[nodiscard]] bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const;

    GameObject& GetGameObject() const { return *_owner; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Runtime& GetRuntime() const;
    const Time& GetTime() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Starts a routine at once: it runs up to its first wait before this returns.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    [[nodiscard]] bool IsRoutineRunning(RoutineId id) const;
    [[nodiscard]] std::size_t RunningRoutineCount() const;

    // Engine side, not for game code.
    void StepRoutines(Routine::Phase phase);
    bool Awoken() const { return _awoken; }
    bool Started() const { return _started; }
    bool DestroyPending() const { return _destroyPending; }

private:
    friend class GameObject;
    friend class Scene;

    struct RunningRoutine {
        RoutineId id;
        Routine routine;
        bool stopped = false;
    };

    void Attach(GameObject& owner) { _owner = &owner; }
    void RunAwake();
    void RunStart();
    void RunEnable();
    void RunDisable();

    GameObject* _owner = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool _destroyPending = false;
    bool _destroyed = false;
    std::vector<RunningRoutine> _routines;
    RoutineId _lastRoutineId = 0;
    int _steppingDepth = 0;
};

}  // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {
template <typename T> T* Component::GetComponent() const { return _owner->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return _owner->GetComponentInParent<T>(); }
}  // namespace Engine
