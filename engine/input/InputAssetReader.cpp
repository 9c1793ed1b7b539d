// Reads input-action assets from JSON, checking every name, path, processor
// and interaction so a broken asset says what is wrong instead of going deaf.
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/input/InputActionAsset.h"

namespace Engine {
namespace {
using nlohmann::json;
using Direction = InputAction::CompositePart::Direction;

// A null value counts as absent. A required field must be present but may be an empty string, so
// callers that need text check for that themselves.
std::string StringField(const json& object, const char* key, const std::string& where, bool required = false) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required) throw InputAssetError(where + ": '" + key + "' is missing");
        return {};
    }
    if (!it->is_string()) throw InputAssetError(where + ": '" + key + "' must be a string");
    return it->get<std::string>();
}

// Absent means false, but unlike in StringField an explicit null is an error.
bool BoolField(const json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_boolean()) throw InputAssetError(where + ": '" + key + "' must be true or false");
    return it->get<bool>();
}

const json& ArrayField(const json& object, const char* key, const std::string& where) {
    // Static, so that the reference returned for an absent list stays valid after the call.
    static const json empty = json::array();
    const auto it = object.find(key);
    if (it == object.end()) return empty;
    if (!it->is_array()) throw InputAssetError(where + ": '" + key + "' must be a list");
    return *it;
}

// Adds the place in the asset to a parser's std::invalid_argument. An InputAssetError thrown by
// StringField inside the lambda is a std::runtime_error, so it passes through unchanged and does
// not get the place twice.
template <typename Parse>
auto Parsed(Parse&& parse, const std::string& where) {
    try {
        return parse();
    } catch (const std::invalid_argument& e) {
        throw InputAssetError(where + ": " + e.what());
    }
}

// The match is exact and case-sensitive: "Up" is not a part name.
std::optional<Direction> PartDirection(std::string_view name) {
    if (name == "up") return Direction::Up;
    if (name == "down") return Direction::Down;
    if (name == "left") return Direction::Left;
    if (name == "right") return Direction::Right;
    return std::nullopt;
}

InputControlRef ResolvePath(const InputBinding& binding, const std::string& where) {
    const auto control = ParseControlPath(binding.Path);
    if (!control) throw InputAssetError(where + ": unknown control path '" + binding.Path + "'");
    return *control;
}

void CheckFits(const InputAction& action, InputControlType type, const std::string& path, const std::string& where) {
    const auto expected = action.expectedControlType();
    // An action that states no expected type takes any control.
    if (expected && !ControlFits(type, *expected)) {
        throw InputAssetError(where + ": '" + path + "' gives " + std::string(ControlTypeName(type)) + " but action '" +
                              action.name() + "' expects " + std::string(ControlTypeName(*expected)));
    }
}

// Adds the actions in list order. Names must be unique within one map only, as the set is new for
// each call; two maps may both have a "Jump".
void ReadActions(InputActionMap& map, const json& actions, const std::string& where) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const json& a = actions[i];
        std::string at = where + " action " + std::to_string(i);
        if (!a.is_object()) throw InputAssetError(at + ": must be an object");
        const std::string name = StringField(a, "name", at, true);
        // Once the name is known it replaces the index in messages, so errors read "action 'Jump'"
        // and not "action 0".
        at = where + " action '" + name + "'";
        if (name.empty()) throw InputAssetError(at + ": the name is empty");
        if (!names.insert(name).second) throw InputAssetError(at + ": the name is used twice");
        const std::string typeName = StringField(a, "type", at, true);
        InputActionType type = InputActionType::Button;
        if (typeName == "PassThrough") {
            type = InputActionType::PassThrough;
        } else if (typeName != "Button") {
            throw InputAssetError(at + ": unknown type '" + typeName + "' (Button or PassThrough)");
        }
        std::optional<InputControlType> expected;
        const std::string controlType = StringField(a, "expectedControlType", at);
        if (!controlType.empty()) {
            expected = ControlTypeFromName(controlType);
            if (!expected)
                throw InputAssetError(at + ": unknown control type '" + controlType + "' (Button, Vector2 or Delta)");
        }
        auto processors = Parsed([&] { return ParseProcessors(StringField(a, "processors", at)); }, at);
        auto interaction = Parsed([&] { return ParseInteractions(StringField(a, "interactions", at)); }, at);
        std::string id = StringField(a, "id", at);
        // With map "Player" and action "Jump" the id becomes "Player/Jump", the same text that
        // FindAction takes as a path.
        if (id.empty()) id = map.name() + "/" + name;
        map.AddAction(std::make_unique<InputAction>(map, name, std::move(id), type, expected, std::move(processors),
                                                    interaction, BoolField(a, "initialStateCheck", at)));
    }
}

// Checks only the shape of one entry. Whether the path, action and part name mean anything is
// decided in ReadBindings, which knows the map and the neighbouring bindings.
InputBinding ReadBinding(const json& b, const std::string& at) {
    if (!b.is_object()) throw InputAssetError(at + ": must be an object");
    InputBinding binding;
    binding.Name = StringField(b, "name", at);
    binding.Id = StringField(b, "id", at);
    // Required for composites too, where it names the kind of composite instead of a control.
    binding.Path = StringField(b, "path", at, true);
    binding.Interactions = StringField(b, "interactions", at);
    binding.Processors = StringField(b, "processors", at);
    binding.Groups = StringField(b, "groups", at);
    binding.Action = StringField(b, "action", at, true);
    binding.IsComposite = BoolField(b, "isComposite", at);
    binding.IsPartOfComposite = BoolField(b, "isPartOfComposite", at);
    if (binding.IsComposite && binding.IsPartOfComposite) throw InputAssetError(at + ": a composite cannot be a part");
    return binding;
}

// Fills two lists: the map gets every entry as written, while the actions get resolved bindings,
// with a composite and its parts folded into one. Parts must directly follow their composite. For
// a composite at 0, four parts at 1 to 4 and a single key at 5, the map has six bindings and the
// action two.
void ReadBindings(InputActionMap& map, const json& bindings, const std::string& where) {
    InputAction* compositeAction = nullptr;
    // Kept here until its last part is read, because AddBinding takes the binding over and later
    // parts would not reach it.
    std::optional<InputAction::ResolvedBinding> composite;
    const auto closeComposite = [&] {
        // The action pointer is valid here because it is set together with the composite and
        // cleared together with it.
        if (composite) compositeAction->AddBinding(std::move(*composite));
        // A moved-from optional still holds a value, so without the reset the next call would add
        // the composite again.
        composite.reset();
        compositeAction = nullptr;
    };
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const std::string at = where + " binding " + std::to_string(i);
        InputBinding binding = ReadBinding(bindings[i], at);
        // The lookup also accepts an action's id, which is why the composite check below compares
        // pointers and not the names as written.
        InputAction* action = map.FindAction(binding.Action);
        if (!action) throw InputAssetError(at + ": no action '" + binding.Action + "' in map '" + map.name() + "'");
        // Taken before the binding is added, so it is the position the binding is about to get.
        const int index = static_cast<int>(map.bindings().size());

        if (binding.IsPartOfComposite) {
            // Catches a part with no open composite as well as one that names a different action
            // than the composite before it.
            if (!composite || compositeAction != action) {
                throw InputAssetError(at + ": part '" + binding.Name + "' does not follow a composite of action '" +
                                      binding.Action + "'");
            }
            const auto direction = PartDirection(binding.Name);
            if (!direction) throw InputAssetError(at + ": unknown part '" + binding.Name + "' (up, down, left, right)");
            const InputControlRef control = ResolvePath(binding, at);
            // Parts are read as on or off, so a stick or a delta control is refused here.
            if (control.Type != InputControlType::Button) {
                throw InputAssetError(at + ": part '" + binding.Name + "' needs a button, '" + binding.Path +
                                      "' is not one");
            }
            // The part keeps its own index, so a binding mask can switch off a single direction.
            composite->Parts.push_back({*direction, index, control});
            map.AddBinding(std::move(binding));
            continue;
        }
        // Every entry that is not a part ends the open composite. This has to happen before a new
        // composite is stored below, or the earlier one would be overwritten and lost.
        closeComposite();

        InputAction::ResolvedBinding resolved;
        resolved.BindingIndex = index;
        // The binding's own processors run first, then the action's; the
        // binding's interaction wins over the action's.
        resolved.Processors = Parsed([&] { return ParseProcessors(binding.Processors); }, at);
        // Appended at the end to get that order. The action's list is copied, so its other
        // bindings can use it as well.
        resolved.Processors.insert(resolved.Processors.end(), action->processors().begin(), action->processors().end());
        resolved.Press = Parsed([&] { return ParseInteractions(binding.Interactions); }, at);
        if (!resolved.Press) resolved.Press = action->interaction();
        if (binding.IsComposite) {
            if (binding.Path != "2DVector") {
                throw InputAssetError(at + ": unknown composite '" + binding.Path + "' (2DVector)");
            }
            // A composite has no control of its own, so it is checked as the Vector2 that its
            // parts add up to.
            CheckFits(*action, InputControlType::Vector2, binding.Path, at);
            composite = std::move(resolved);
            compositeAction = action;
        } else {
            const InputControlRef control = ResolvePath(binding, at);
            CheckFits(*action, control.Type, binding.Path, at);
            resolved.Control = control;
            // A single binding is complete at once and needs no waiting. As any composite was
            // closed above, each action's bindings stay in list order.
            action->AddBinding(std::move(resolved));
        }
        // Moved last, because the checks and messages above still read its path. The composite
        // itself takes an index too.
        map.AddBinding(std::move(binding));
    }
    // A composite at the end of the list has no following entry to close it.
    closeComposite();
}

}  // namespace

// Any error leaves by exception, and the half-built asset is destroyed with it, so a caller gets a
// complete asset or none.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text) {
    JsonTextError error;
    std::optional<json> parsed = ParseJsonText<json>(text, error);
    if (!parsed) throw InputAssetError("input asset: " + error.Message());
    const json& doc = *parsed;
    if (!doc.is_object()) throw InputAssetError("input asset must be a JSON object");
    const std::string name = StringField(doc, "name", "input asset", true);
    const std::string where = "input asset '" + name + "'";
    auto asset = std::make_unique<InputActionAsset>(name);

    const json& schemes = ArrayField(doc, "controlSchemes", where);
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        const std::string at = where + " control scheme " + std::to_string(i);
        if (!schemes[i].is_object()) throw InputAssetError(at + ": must be an object");
        // The binding group may be left out and is then empty; the name may not.
        asset->AddControlScheme(
            {StringField(schemes[i], "name", at, true), StringField(schemes[i], "bindingGroup", at)});
    }

    const auto maps = doc.find("maps");
    // Unlike the other lists this one must be present, though it may be empty.
    if (maps == doc.end() || !maps->is_array()) throw InputAssetError(where + ": 'maps' must be a list");
    std::set<std::string> mapNames;
    for (std::size_t i = 0; i < maps->size(); ++i) {
        const json& m = (*maps)[i];
        std::string at = where + " map " + std::to_string(i);
        if (!m.is_object()) throw InputAssetError(at + ": must be an object");
        const std::string mapName = StringField(m, "name", at, true);
        at = where + " map '" + mapName + "'";
        if (mapName.empty()) throw InputAssetError(at + ": the name is empty");
        if (!mapNames.insert(mapName).second) throw InputAssetError(at + ": the name is used twice");
        std::string id = StringField(m, "id", at);
        // The map joins the asset before it is filled. Its actions point back to it, which works
        // because the owning pointer keeps it at one address. Without an id of its own it answers
        // to its name.
        InputActionMap& map =
            asset->AddMap(std::make_unique<InputActionMap>(*asset, mapName, id.empty() ? mapName : id));
        // Actions come first: each binding looks its action up and takes over its processors and
        // interaction.
        ReadActions(map, ArrayField(m, "actions", at), at);
        ReadBindings(map, ArrayField(m, "bindings", at), at);
    }
    return asset;
}

std::unique_ptr<InputActionAsset> InputActionAsset::Load(const std::filesystem::path& file) {
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputAssetError("Cannot read input asset " + file.string());
    std::stringstream buffer;
    // An empty file sets the stream's fail bit, but str() still returns the empty text and
    // FromJson decides what to make of it.
    buffer << in.rdbuf();
    try {
        return FromJson(buffer.str());
    } catch (const InputAssetError& e) {
        // FromJson knows only the text, so the file name is put in front here. The exception type
        // stays the same for callers.
        throw InputAssetError(file.filename().string() + ": " + e.what());
    }
}

}  // namespace Engine
