/*
 * Searches, flattens and switches the action maps that an asset owns. Lookups go through the maps
 * in the order they were added and return the first match, as a plain pointer that the asset still
 * owns. The same order defines the asset-wide binding index, which FindBinding shares with
 * bindings().
 */
#include "engine/input/InputActionAsset.h"

#include <algorithm>

namespace Engine {

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& map : _maps) {
        if (map->name() == nameOrId || map->id() == nameOrId) return map.get();
    }
    if (throwIfNotFound) {
        throw InputAssetError("Cannot find action map '" + std::string(nameOrId) + "' in asset '" + _name + "'");
    }
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    const auto slash = nameOrId.find('/');
    // The split is at the first slash. If it finds nothing, the whole text is still tried below,
    // because an id may itself contain a slash, as the default "<map>/<action>" does.
    if (slash != std::string_view::npos) {
        if (const InputActionMap* map = FindActionMap(nameOrId.substr(0, slash))) {
            if (InputAction* action = map->FindAction(nameOrId.substr(slash + 1))) return action;
        }
    }
    for (const auto& map : _maps) {
        if (InputAction* action = map->FindAction(nameOrId)) return action;
    }
    if (throwIfNotFound) {
        throw InputAssetError("Cannot find action '" + std::string(nameOrId) + "' in asset '" + _name + "'");
    }
    return nullptr;
}

bool InputActionAsset::Contains(const InputAction* action) const {
    // Compares map addresses, not names, so an action of another asset with equal names is not
    // contained.
    return action && std::any_of(_maps.begin(), _maps.end(), [action](const auto& map) { return &action->actionMap() == map.get(); });
}

std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> all;
    for (const auto& map : _maps) {
        for (const auto& action : map->actions()) all.push_back(action.get());
    }
    return all;
}

std::vector<InputBinding> InputActionAsset::bindings() const {
    std::vector<InputBinding> all;
    for (const auto& map : _maps) all.insert(all.end(), map->bindings().begin(), map->bindings().end());
    return all;
}

int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    int index = 0;
    for (const auto& map : _maps) {
        for (const InputBinding& binding : map->bindings()) {
            if (mask.Matches(binding)) {
                action = map->FindAction(binding.Action);
                return index;
            }
            // Counts on across maps: if the first map has 3 bindings, the second map's first one
            // is 3. InputAction's binding indices start from 0 in each map instead.
            ++index;
        }
    }
    action = nullptr;
    return -1;
}

void InputActionAsset::Enable() {
    for (const auto& map : _maps) map->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& map : _maps) map->Disable();
}

bool InputActionAsset::enabled() const {
    // The empty check is needed because all_of is true for an empty list.
    return !_maps.empty() && std::all_of(_maps.begin(), _maps.end(), [](const auto& map) { return map->enabled(); });
}

InputActionMap& InputActionAsset::AddMap(std::unique_ptr<InputActionMap> map) {
    _maps.push_back(std::move(map));
    // The reference survives later additions, since the vector moves only the owning pointers.
    return *_maps.back();
}

}  // namespace Engine
