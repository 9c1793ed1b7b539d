#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionMap.h"

namespace Engine {

// A malformed asset, or a map or action looked up by a name it lacks.
struct InputAssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct InputControlScheme {
    std::string Name;
    std::string BindingGroup;
};

// An input-action asset: action maps read from JSON.
//
//   {"name": "...", "controlSchemes": [],
//    "maps": [{"name": "...", "actions": [{"name", "type": "Button"|"PassThrough",
//              "expectedControlType", "processors", "interactions", "initialStateCheck"}],
//              "bindings": [{"name", "path", "action", "interactions", "processors",
//                            "groups", "isComposite", "isPartOfComposite"}]}]}
//
// Ids are optional; an action without one answers to "<map>/<action>".
class InputActionAsset {
public:
    // Throw InputAssetError saying where and what is wrong.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view text);
    static std::unique_ptr<InputActionAsset> Load(const std::filesystem::path& file);

    explicit InputActionAsset(std::string name) : _name(std::move(name)) {}
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& name() const { return _name; }
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return _maps; }
    const std::vector<InputControlScheme>& controlSchemes() const { return _controlSchemes; }

    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "Action", an id, or "Map/Action".
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    bool Contains(const InputAction* action) const;
    // Every action of every map, in asset order.
    std::vector<InputAction*> Actions() const;
    std::vector<InputBinding> bindings() const;
    // Index (over bindings()) of the first binding the mask matches, and its
    // action; -1 and nullptr when none does.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    void Enable();
    void Disable();
    bool enabled() const;

    // Only bindings the mask matches are live; none means all.
    const std::optional<InputBinding>& bindingMask() const { return _bindingMask; }
    void SetBindingMask(std::optional<InputBinding> mask) { _bindingMask = std::move(mask); }
    // Only controls of these devices are live; none means all.
    const std::optional<std::vector<InputDeviceKind>>& devices() const { return _devices; }
    void SetDevices(std::optional<std::vector<InputDeviceKind>> devices) { _devices = std::move(devices); }

    InputActionMap& AddMap(std::unique_ptr<InputActionMap> map);
    void AddControlScheme(InputControlScheme scheme) { _controlSchemes.push_back(std::move(scheme)); }

private:
    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
    std::vector<InputControlScheme> _controlSchemes;
    std::optional<InputBinding> _bindingMask;
    std::optional<std::vector<InputDeviceKind>> _devices;
};

}  // namespace Engine
