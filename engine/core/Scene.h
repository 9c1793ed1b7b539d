#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ServiceRegistry.h"

namespace Engine {

class Runtime;

// A loaded scene: its objects, the update lists of their components, its own
// services (such as its physics world) and its singleton registrations.
class Scene {
public:
    // A scene built for a load starts unactivated: its components wake (Awake,
    // OnEnable) only when Activate() runs, after the builder wired them.
    Scene(Runtime& runtime, std::string name, bool activated = true);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    Runtime& GetRuntime() const { return *_runtime; }
    ServiceRegistry& Services() { return _services; }
    [[nodiscard]] bool Activated() const { return _activated; }
    void Activate();

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Deferred: the object and its children go at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    GameObject* Find(std::string_view name) const;  // first object with that name, active or not
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    std::size_t ObjectCount() const { return _objects.size(); }

    // Singleton registrations (see Singleton<T>).
    Component* Registered(std::type_index type) const;
    void Register(std::type_index type, Component* instance);
    void Unregister(std::type_index type, const Component* instance);

    // Engine side: one phase over every live component, in creation order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void StepRoutines(Routine::Phase phase);
    void FlushDestroyed();
    void DestroyAll();

    // Engine side: moving objects between scenes (kept across loads).
    std::vector<std::unique_ptr<GameObject>> ReleaseTree(GameObject& root);
    void AdoptTree(std::vector<std::unique_ptr<GameObject>> objects);

private:
    friend class GameObject;
    friend class Component;
    void AddRoot(GameObject* o);
    void RemoveRoot(GameObject* o);
    void TrackComponent(Component* c) { _components.push_back(c); }
    void QueueDestroy(GameObject* o) { _pendingObjects.push_back(o); }
    void QueueDestroy(Component* c) { _pendingComponents.push_back(c); }
    template <typename Fn> void ForEachComponent(Fn&& fn);

    Runtime* _runtime;
    std::string _name;
    bool _activated;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _components;
    std::vector<GameObject*> _pendingObjects;
    std::vector<Component*> _pendingComponents;
    std::unordered_map<std::type_index, Component*> _registry;
    ServiceRegistry _services;
};

template <typename T> T* Scene::FindObjectOfType(bool includeInactive) const {
    for (Component* c : _components) {
        if (c->DestroyPending()) continue;
        if (!includeInactive && !c->GetGameObject().ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <typename T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : _components) {
        if (c->DestroyPending()) continue;
        if (!includeInactive && !c->GetGameObject().ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

}  // namespace Engine
