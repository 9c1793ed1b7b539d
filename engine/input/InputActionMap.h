/*
 * Ties actions to an ordered list of bindings whose positions serve as identifiers: actions keep
 * these indices for their events and mask checks. The list therefore only grows, and a binding's
 * place in it does not change.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

namespace Engine {

class InputActionAsset;
class InputDevices;

// A named group of actions with their bindings, enabled and disabled as one.
class InputActionMap {
public:
    InputActionMap(InputActionAsset& asset, std::string name, std::string id);
    ~InputActionMap();
    // Copying is barred because each action keeps a pointer to its map.
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return _name; }
    const std::string& id() const { return _id; }
    InputActionAsset& asset() const { return *_asset; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return _actions; }
    const std::vector<InputBinding>& bindings() const { return _bindings; }

    // By name or id; nullptr, or InputAssetError when throwIfNotFound.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

    void Enable();
    void Disable();
    bool enabled() const { return _enabled; }

    // Building and engine side.
    InputAction& AddAction(std::unique_ptr<InputAction> action);
    void AddBinding(InputBinding binding) { _bindings.push_back(std::move(binding)); }
    void Evaluate(const InputDevices& devices);
    // Lets the devices drop out first: Disable and the destructor then skip Unregister. The map
    // stays enabled and does not attach again until it is disabled and enabled once more.
    void DevicesGone() { _devices = nullptr; }

private:
    InputActionAsset* _asset;
    std::string _name;
    std::string _id;
    std::vector<std::unique_ptr<InputAction>> _actions;
    std::vector<InputBinding> _bindings;
    // Not owned; null while the map is off or was enabled without devices.
    InputDevices* _devices = nullptr;
    bool _enabled = false;
};

}  // namespace Engine
