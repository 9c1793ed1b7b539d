/*
 * Switches a group of actions as one and keeps the map registered with the current InputDevices
 * while it is on. Evaluate passes the device state to each action in the order they were added.
 */
#include "engine/input/InputActionMap.h"

#include "engine/core/Log.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputDevices.h"

namespace Engine {

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : _asset(&asset), _name(std::move(name)), _id(std::move(id)) {}

InputActionMap::~InputActionMap() {
    // Keeps the devices from holding a reference to a destroyed map. No Canceled event is sent
    // from here.
    if (_devices) _devices->Unregister(*this);
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& action : _actions) {
        if (action->name() == nameOrId || action->id() == nameOrId) return action.get();
    }
    if (throwIfNotFound) {
        throw InputAssetError("Cannot find action '" + std::string(nameOrId) + "' in map '" + _name + "'");
    }
    return nullptr;
}

InputAction& InputActionMap::AddAction(std::unique_ptr<InputAction> action) {
    _actions.push_back(std::move(action));
    return *_actions.back();
}

void InputActionMap::Enable() {
    if (_enabled) return;
    // Set before the actions are enabled, because an initial-state check can run listeners that
    // look at or switch this map.
    _enabled = true;
    _devices = InputDevices::Current();
    if (_devices) {
        _devices->Register(*this);
    } else {
        Log::warn("Input map '{}' enabled without input devices: it will hear nothing", _name);
    }
    // Without devices the actions still become enabled, with a zero baseline.
    for (const auto& action : _actions) action->Enable(_devices);
}

void InputActionMap::Disable() {
    if (!_enabled) return;
    _enabled = false;
    // Leaves the devices before the actions send Canceled, so listeners see a map that is already
    // off and detached.
    if (_devices) _devices->Unregister(*this);
    _devices = nullptr;
    for (const auto& action : _actions) action->Disable();
}

void InputActionMap::Evaluate(const InputDevices& devices) {
    for (const auto& action : _actions) {
        if (!_enabled) return;  // a listener switched the map off
        action->Evaluate(devices);
    }
}

}  // namespace Engine
