/*
 * Declares the scene tree's node and defines its component lookups as templates. AddComponent
 * builds the concrete type and hands ownership to AttachComponent, which does the untyped work.
 * Lookups test each component with dynamic_cast, so asking for a base class or interface also
 * finds derived components. The child searches recurse through _children, and the parent search
 * follows _parent upwards.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"

namespace Engine {

// Only declared here, so code that uses the component templates must also include Component.h for
// the dynamic_cast to compile.
class Component;
class Scene;

// A node of the scene tree: a name, an active flag, a transform, children and
// components. Scenes own their objects; the pointers handed out stay valid
// until the object is destroyed at the end of a frame.
class GameObject {
public:
    // Starts without a parent and does not enter itself in the scene's root list.
    GameObject(Scene& scene, std::string name);
    // Other nodes, the scene and the transform refer to this object by address, so it cannot be
    // copied.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // Defined in the source file, where Component is complete; destroying the unique_ptr list
    // needs the full type.
    ~GameObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::string Tag;
    int Layer = 0;

    Scene& GetScene() const { return *_scene; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const;
    void SetActive(bool active);

    GameObject* Parent() const { return _parent; }
    // Keeps the world position unless worldPositionStays is false.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // A live reference: reparenting inside a loop over it invalidates the iteration, so copy it
    // first.
    const std::vector<GameObject*>& Children() const { return _children; }
    GameObject* FindChild(std::string_view name) const;  // direct child by name
    GameObject* FindDescendant(std::string_view name) const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    [[nodiscard]] bool DestroyPending() const { return _destroyPending; }

private:
    friend class Scene;
    friend class Component;

    Component& AttachComponent(std::unique_ptr<Component> component);
    void PropagateActivation(bool nowActive);
    void MarkDestroyed();
    void MoveToScene(Scene& scene);

    // Never null: it is set from a reference in the constructor and in MoveToScene.
    Scene* _scene;
    std::string _name;
    Transform _transform;
    // This object's own flag only; ActiveInHierarchy also needs every ancestor's flag set.
    bool _activeSelf = true;
    // Set for the whole subtree by MarkDestroyed; a component attached afterwards is not awoken.
    bool _destroyPending = false;
    GameObject* _parent = nullptr;
    // Not owning. SetParent updates this list together with the child's _parent, and both must
    // always match.
    std::vector<GameObject*> _children;
    // Owning, in the order of attachment, which decides which component GetComponent finds first.
    std::vector<std::unique_ptr<Component>> _components;
};

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    // May run the component's awake hook, so that can happen before the caller receives the
    // reference.
    AttachComponent(std::move(component));
    return ref;
}

template <typename T> T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // The recursion repeats this test for each child, so an inactive child hides its whole subtree
    // while its active siblings are still searched.
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (GameObject* child : _children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    // Parents come before their children, and each child's subtree is finished before the next
    // child.
    for (T* own : GetComponents<T>()) out.push_back(own);
    for (GameObject* child : _children) {
        for (T* found : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(found);
    }
    return out;
}

template <typename T> T* GameObject::GetComponentInParent() const {
    // Starts with this object itself and ignores the active flags on the way up.
    for (const GameObject* o = this; o; o = o->_parent) {
        if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace Engine
