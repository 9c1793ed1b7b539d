#pragma once
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

// The base of the scene-wide managers. Instance() returns the registered
// instance; failing that, one found in the active scene; failing that, a new
// object named after the type with the component on it. A second instance
// destroys its own object. Registrations belong to the scene, so nothing is
// carried across scene loads.
template <typename T>
class Singleton : public Engine::Component {
public:
    static T* Instance() {
        Engine::Runtime* runtime = Engine::Runtime::Current();
        if (!runtime) return nullptr;
        Engine::Scene& scene = runtime->ActiveScene();
        if (auto* registered = scene.Registered(std::type_index(typeid(T)))) return static_cast<T*>(registered);
        if (T* found = scene.template FindObjectOfType<T>(true)) {
            scene.Register(std::type_index(typeid(T)), found);
            return found;
        }
        Engine::GameObject& object = scene.CreateObject(Engine::ShortTypeName(typeid(T)));
        T& created = object.AddComponent<T>();
        scene.Register(std::type_index(typeid(T)), &created);
        return &created;
    }

    // True while an instance is registered in the active scene (never creates one).
    static bool HasInstance() {
        Engine::Runtime* runtime = Engine::Runtime::Current();
        return runtime && runtime->ActiveScene().Registered(std::type_index(typeid(T))) != nullptr;
    }

protected:
    void Awake() override {
        Engine::Scene& scene = GetScene();
        Engine::Component* registered = scene.Registered(std::type_index(typeid(T)));
        if (registered && registered != this) {
            _isDuplicate = true;
            scene.Destroy(GetGameObject());
            return;
        }
        scene.Register(std::type_index(typeid(T)), this);
    }

    void OnDestroy() override { GetScene().Unregister(std::type_index(typeid(T)), this); }

    // A duplicate's subclass should skip its own start-up.
    [[nodiscard]] bool IsDuplicate() const { return _isDuplicate; }

private:
    bool _isDuplicate = false;
};
