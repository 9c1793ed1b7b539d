/*
 * Owns the objects of one scene and drives their components through the phases of a frame.
 * _objects holds the ownership; the root list, the flat component list and the singleton registry
 * are raw pointers into those objects, so whatever leaves the scene has to leave them too.
 * Destroy() only marks and queues, and FlushDestroyed() later runs the hooks and frees the memory.
 * RunStarts() has to come before the update phases, because they pass over components that have
 * not started. ReleaseTree() and AdoptTree() move a tree between scenes without destroying it.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Runtime.h"

namespace Engine {

Scene::Scene(Runtime& runtime, std::string name, bool activated)
    : _runtime(&runtime), _name(std::move(name)), _activated(activated) {}

void Scene::Activate() {
    if (_activated) return;
    _activated = true;
    // Walks a copy, since waking a component runs game code that may add or remove roots. The flag
    // is already set by then, so a nested call returns at once.
    for (GameObject* root : std::vector<GameObject*>(_roots)) {
        if (root->ActiveSelf() && !root->DestroyPending()) root->PropagateActivation(true);
    }
}

Scene::~Scene() { DestroyAll(); }

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    _objects.push_back(std::move(object));
    // A parent from another scene is ignored and the object becomes a root of this one.
    if (parent && &parent->GetScene() == this) {
        ref._parent = parent;
        parent->_children.push_back(&ref);
    } else {
        _roots.push_back(&ref);
    }
    return ref;
}

void Scene::AddRoot(GameObject* o) { _roots.push_back(o); }
void Scene::RemoveRoot(GameObject* o) { std::erase(_roots, o); }

void Scene::Destroy(GameObject& object) {
    if (object._destroyPending) return;
    object.MarkDestroyed();
    QueueDestroy(&object);
}

void Scene::Destroy(Component& component) {
    if (component._destroyPending) return;
    component._destroyPending = true;
    QueueDestroy(&component);
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : _objects) {
        // Doomed objects are passed over, so a replacement with the same name is found even before
        // the old one is freed.
        if (!o->_destroyPending && o->Name() == name) return o.get();
    }
    return nullptr;
}

Component* Scene::Registered(std::type_index type) const {
    auto it = _registry.find(type);
    return it == _registry.end() ? nullptr : it->second;
}

void Scene::Register(std::type_index type, Component* instance) { _registry[type] = instance; }

// Erases the entry only if it still points to this instance: a duplicate Singleton unregisters in
// OnDestroy too and must not drop the original.
void Scene::Unregister(std::type_index type, const Component* instance) {
    auto it = _registry.find(type);
    if (it != _registry.end() && it->second == instance) _registry.erase(it);
}

template <typename Fn>
void Scene::ForEachComponent(Fn&& fn) {
    // Components added during the phase wait for the next one.
    const std::size_t count = _components.size();
    // Goes by index because a hook may add components and make the vector reallocate. The flags
    // are read at each turn, so a component destroyed or disabled earlier in the phase is skipped.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c->_destroyPending || !c->IsActiveAndEnabled()) continue;
        fn(*c);
    }
}

void Scene::RunStarts() {
    // Start may add components that start in the same pass.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c->_started || c->_destroyPending || !c->IsActiveAndEnabled()) continue;
        c->RunStart();
    }
}

void Scene::RunFixedUpdate() {
    ForEachComponent([](Component& c) {
        if (c.Started()) c.FixedUpdate();
    });
}

void Scene::RunUpdate() {
    ForEachComponent([](Component& c) {
        if (c.Started()) c.Update();
    });
}

void Scene::RunLateUpdate() {
    ForEachComponent([](Component& c) {
        if (c.Started()) c.LateUpdate();
    });
}

void Scene::StepRoutines(Routine::Phase phase) {
    // Routines run while the object is active, even when the component is disabled.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c->_destroyPending || c->_destroyed || !c->GetGameObject().ActiveInHierarchy()) continue;
        c->StepRoutines(phase);
    }
}

namespace {
void CollectTree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (GameObject* child : root->Children()) CollectTree(child, out);
}
}  // namespace

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; go until nothing is pending.
    while (!_pendingObjects.empty() || !_pendingComponents.empty()) {
        // Takes the queues over, so that whatever the hooks destroy lands in fresh lists for the
        // next round.
        std::vector<GameObject*> objects = std::move(_pendingObjects);
        std::vector<Component*> components = std::move(_pendingComponents);
        _pendingObjects.clear();
        _pendingComponents.clear();

        std::vector<GameObject*> doomed;
        for (GameObject* root : objects) CollectTree(root, doomed);
        std::unordered_set<GameObject*> doomedSet(doomed.begin(), doomed.end());
        std::unordered_set<Component*> doomedComponents(components.begin(), components.end());
        for (GameObject* o : doomed) {
            for (auto& c : o->_components) doomedComponents.insert(c.get());
        }

        // Hooks first, while every object still exists.
        auto finish = [this](Component* c) {
            if (c->_destroyed) return;
            c->RunDisable();
            c->StopAllRoutines();
            if (c->_awoken) c->OnDestroy();
            c->_destroyed = true;
            // Searches by value, since a component may be registered under any type and its
            // OnDestroy may not have unregistered it. ReleaseTree() dereferences these pointers,
            // so none may outlive its component.
            for (auto it = _registry.begin(); it != _registry.end();) {
                it = it->second == c ? _registry.erase(it) : std::next(it);
            }
        };
        for (GameObject* o : doomed) {
            for (std::size_t i = 0; i < o->_components.size(); ++i) finish(o->_components[i].get());
        }
        for (Component* c : components) finish(c);

        std::erase_if(_components, [&](Component* c) { return doomedComponents.count(c) != 0; });
        for (Component* c : components) {
            // Components on doomed objects are freed with them; only those removed from a
            // surviving object are freed here.
            if (doomedSet.count(&c->GetGameObject()) != 0) continue;
            auto& list = c->GetGameObject()._components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (GameObject* o : doomed) {
            // Only links to survivors need cutting. With C under B under A, destroying B dooms B
            // and C: B leaves A's child list, while C stays in B's, which is freed as well.
            if (o->_parent && doomedSet.count(o->_parent) == 0) std::erase(o->_parent->_children, o);
            if (!o->_parent) RemoveRoot(o);
        }
        std::erase_if(_objects, [&](const std::unique_ptr<GameObject>& o) { return doomedSet.count(o.get()) != 0; });
    }
}

void Scene::DestroyAll() {
    for (GameObject* root : std::vector<GameObject*>(_roots)) Destroy(*root);
    FlushDestroyed();
    _objects.clear();
    _roots.clear();
    _components.clear();
    _registry.clear();
    // Services go last, so OnDestroy hooks can still use them, the physics world for instance.
    _services.Clear();
}

std::vector<std::unique_ptr<GameObject>> Scene::ReleaseTree(GameObject& root) {
    if (root._parent) root.SetParent(nullptr);
    std::vector<GameObject*> tree;
    CollectTree(&root, tree);
    std::unordered_set<GameObject*> treeSet(tree.begin(), tree.end());
    std::vector<std::unique_ptr<GameObject>> out;
    for (auto& o : _objects) {
        if (treeSet.count(o.get()) != 0) out.push_back(std::move(o));
    }
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
    std::erase_if(_components, [&](Component* c) { return treeSet.count(&c->GetGameObject()) != 0; });
    // Drops the tree's registrations, or this scene would go on handing out components that live
    // in another one.
    for (auto it = _registry.begin(); it != _registry.end();) {
        it = treeSet.count(&it->second->GetGameObject()) != 0 ? _registry.erase(it) : std::next(it);
    }
    RemoveRoot(&root);
    return out;
}

void Scene::AdoptTree(std::vector<std::unique_ptr<GameObject>> objects) {
    for (auto& o : objects) {
        o->MoveToScene(*this);
        if (!o->_parent) _roots.push_back(o.get());
        for (auto& c : o->_components) _components.push_back(c.get());
        _objects.push_back(std::move(o));
    }
}

}  // namespace Engine
