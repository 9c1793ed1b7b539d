#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputModifiers.h"

namespace Engine {

class InputActionMap;
class InputDevices;

// "Button": performed when a bound control is pressed, canceled when the last
// one is released. "PassThrough": every change of any bound control is
// performed at once, so the control that changed last gives the value.
enum class InputActionType : std::uint8_t { Button, PassThrough };
enum class InputActionPhase : std::uint8_t { Disabled, Waiting, Started, Performed, Canceled };

class InputAction {
public:
    // What a started, performed or canceled listener is told.
    class CallbackContext {
    public:
        CallbackContext(const InputAction& action, InputActionPhase phase, glm::vec2 value, int bindingIndex, double time)
            : _action(&action), _phase(phase), _value(value), _bindingIndex(bindingIndex), _time(time) {}

        const InputAction& action() const { return *_action; }
        InputActionPhase phase() const { return _phase; }
        bool started() const { return _phase == InputActionPhase::Started; }
        bool performed() const { return _phase == InputActionPhase::Performed; }
        bool canceled() const { return _phase == InputActionPhase::Canceled; }
        double time() const { return _time; }
        // Index into the map's bindings of the binding that caused this.
        int bindingIndex() const { return _bindingIndex; }

        // float reads the x component (a button's 0 or 1), glm::vec2 both.
        template <typename T>
        T ReadValue() const {
            static_assert(std::is_same_v<T, float> || std::is_same_v<T, glm::vec2>, "read float or glm::vec2");
            if constexpr (std::is_same_v<T, float>) {
                return _value.x;
            } else {
                return _value;
            }
        }
        bool ReadValueAsButton() const;

    private:
        const InputAction* _action;
        InputActionPhase _phase;
        glm::vec2 _value;
        int _bindingIndex;
        double _time;
    };

    InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
                std::optional<InputControlType> expectedControlType, std::vector<InputProcessor> processors,
                std::optional<PressInteraction> interaction, bool initialStateCheck);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return _name; }
    const std::string& id() const { return _id; }
    InputActionType type() const { return _type; }
    std::optional<InputControlType> expectedControlType() const { return _expectedControlType; }
    bool initialStateCheck() const { return _initialStateCheck; }
    const std::vector<InputProcessor>& processors() const { return _processors; }
    const std::optional<PressInteraction>& interaction() const { return _interaction; }
    InputActionMap& actionMap() const { return *_map; }
    bool enabled() const;
    InputActionPhase phase() const { return _phase; }
    // Indices into the map's bindings of the bindings that feed this action.
    std::vector<int> bindingIndices() const;

    // The value of the binding that changed last.
    template <typename T>
    T ReadValue() const {
        return CallbackContext(*this, _phase, _value, _lastBinding, 0.0).ReadValue<T>();
    }

    Event<const CallbackContext&> Started;
    Event<const CallbackContext&> Performed;
    Event<const CallbackContext&> Canceled;

    // Engine side, used by the map.
    struct CompositePart {
        enum class Direction : std::uint8_t { Up, Down, Left, Right };
        Direction Part = Direction::Up;
        int BindingIndex = 0;
        InputControlRef Control;
    };
    struct ResolvedBinding {
        int BindingIndex = 0;                 // the single binding, or the composite itself
        std::optional<InputControlRef> Control;  // empty for a composite
        std::vector<CompositePart> Parts;
        std::vector<InputProcessor> Processors;
        std::optional<PressInteraction> Press;
        glm::vec2 LastValue{0.0f};
        bool Pressed = false;
    };
    void AddBinding(ResolvedBinding binding) { _bindings.push_back(std::move(binding)); }
    void Enable(const InputDevices* devices);
    void Disable();
    void Evaluate(const InputDevices& devices);

private:
    glm::vec2 ValueOf(const ResolvedBinding& binding, const InputDevices& devices) const;
    bool IsLive(int bindingIndex, const InputControlRef& control) const;
    bool AnyPressed() const;
    void Fire(Event<const CallbackContext&>& event, InputActionPhase phase, int bindingIndex);

    InputActionMap* _map;
    std::string _name;
    std::string _id;
    InputActionType _type;
    std::optional<InputControlType> _expectedControlType;
    std::vector<InputProcessor> _processors;
    std::optional<PressInteraction> _interaction;
    bool _initialStateCheck;
    std::vector<ResolvedBinding> _bindings;
    InputActionPhase _phase = InputActionPhase::Disabled;
    glm::vec2 _value{0.0f};
    int _lastBinding = -1;
};

}  // namespace Engine
