/*
 * Keeps the object tree consistent and tells components when their effective activity changes.
 * SetActive and SetParent both compare ActiveInHierarchy before and after their change and call
 * PropagateActivation only if it flipped. AttachComponent covers components that arrive later.
 * Until the scene is activated no hooks run from here; only flags and links change.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace Engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent) {
        if (!o->_activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Under an inactive parent both answers are false, so the flag changes and no hook runs.
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    const bool now = ActiveInHierarchy();
    if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    if (!_scene->Activated()) return;
    // Components added by a hook join the list and are handled by AttachComponent.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyed) continue;
        if (nowActive) {
            // A component added while the object was inactive has not awoken yet, so its first
            // activation runs RunAwake in place of RunEnable.
            if (!c->_awoken) {
                c->RunAwake();
            } else if (c->_enabled) {
                c->RunEnable();
            }
        } else {
            c->RunDisable();
            c->StopAllRoutines();
        }
    }
    // Hooks may reparent objects and so change _children; the loop walks a copy and checks that
    // each child still belongs here.
    const std::vector<GameObject*> children = _children;
    for (GameObject* child : children) {
        if (child->_activeSelf && child->_parent == this) child->PropagateActivation(nowActive);
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    for (GameObject* p = parent; p; p = p->_parent) {
        if (p == this) return;  // would make a cycle
    }
    const bool wasActive = ActiveInHierarchy();
    // The world pose has to be read before relinking, since afterwards it would be worked out
    // under the new parent. Only position and rotation are carried over, not scale.
    const glm::vec3 position = _transform.Position();
    const glm::quat rotation = _transform.Rotation();
    if (_parent) {
        std::erase(_parent->_children, this);
    } else {
        _scene->RemoveRoot(this);
    }
    _parent = parent;
    if (_parent) {
        _parent->_children.push_back(this);
    } else {
        _scene->AddRoot(this);
    }
    if (worldPositionStays) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
    }
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

// Depth first: a match deep under the first child wins over a direct second child.
GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (GameObject* child : _children) {
        if (child->_name == name) return child;
        if (GameObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.Attach(*this);
    _components.push_back(std::move(component));
    _scene->TrackComponent(&ref);
    // The component is attached, listed and tracked before RunAwake, so its hook can already find
    // it. On an inactive object the awakening waits for PropagateActivation.
    if (_scene->Activated() && ActiveInHierarchy() && !_destroyPending) ref.RunAwake();
    return ref;
}

void GameObject::MarkDestroyed() {
    _destroyPending = true;
    for (auto& c : _components) c->_destroyPending = true;
    for (GameObject* child : _children) child->MarkDestroyed();
}

// Repoints this object alone; children and the scenes' root lists are left to the caller.
void GameObject::MoveToScene(Scene& scene) { _scene = &scene; }

}  // namespace Engine
