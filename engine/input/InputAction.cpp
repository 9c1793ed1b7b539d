/*
 * Turns device readings into started, performed and canceled events for one action. Evaluate reads
 * each binding through ValueOf, skips those whose value has not changed, and then either performs
 * at once or runs a press and release state for that binding. Fire records the phase and calls the
 * listeners, which may disable the action in the middle of an evaluation, so enabled() is asked
 * again after events. Enable sets the baseline that the next Evaluate compares with, and Disable
 * cancels whatever is in progress.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputDevices.h"

namespace Engine {
namespace {
constexpr float kButtonPressPoint = 0.5f;

// Without a current Runtime, events are stamped with time 0.
double Now() {
    const Runtime* runtime = Runtime::Current();
    return runtime ? runtime->GetTime().RealtimeSinceStart : 0.0;
}

// The length ignores direction, so a value of (-0.6, 0) counts as 0.6 and passes the 0.5 press
// point.
float Actuation(glm::vec2 value) { return glm::length(value); }
}  // namespace

bool InputAction::CallbackContext::ReadValueAsButton() const { return Actuation(_value) >= kButtonPressPoint; }

InputAction::InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
                         std::optional<InputControlType> expectedControlType, std::vector<InputProcessor> processors,
                         std::optional<PressInteraction> interaction, bool initialStateCheck)
    : _map(&map),
      _name(std::move(name)),
      _id(std::move(id)),
      _type(type),
      _expectedControlType(expectedControlType),
      _processors(std::move(processors)),
      _interaction(interaction),
      _initialStateCheck(initialStateCheck) {}

bool InputAction::enabled() const { return _phase != InputActionPhase::Disabled; }

std::vector<int> InputAction::bindingIndices() const {
    std::vector<int> indices;
    for (const ResolvedBinding& binding : _bindings) {
        indices.push_back(binding.BindingIndex);
        for (const CompositePart& part : binding.Parts) indices.push_back(part.BindingIndex);
    }
    return indices;
}

// The index must be a position in the map's own binding list, because the mask is matched against
// that entry. A device list that is set but empty makes no control live.
bool InputAction::IsLive(int bindingIndex, const InputControlRef& control) const {
    const InputActionAsset& asset = _map->asset();
    if (asset.bindingMask() && !asset.bindingMask()->Matches(_map->bindings()[static_cast<std::size_t>(bindingIndex)])) {
        return false;
    }
    if (const auto& devices = asset.devices()) {
        return std::find(devices->begin(), devices->end(), control.Device) != devices->end();
    }
    return true;
}

glm::vec2 InputAction::ValueOf(const ResolvedBinding& binding, const InputDevices& devices) const {
    glm::vec2 value{0.0f};
    if (binding.Control) {
        if (IsLive(binding.BindingIndex, *binding.Control)) value = devices.Read(*binding.Control);
    } else {
        // "2D Vector": each part is on or off; the sum is normalised so a
        // diagonal is as fast as a straight line.
        float up = 0, down = 0, left = 0, right = 0;
        for (const CompositePart& part : binding.Parts) {
            if (!IsLive(part.BindingIndex, part.Control)) continue;
            // Parts are thresholded, so an analog reading of 0.6 counts as fully on and one of 0.4
            // as off.
            const float on = devices.Read(part.Control).x >= kButtonPressPoint ? 1.0f : 0.0f;
            switch (part.Part) {
                case CompositePart::Direction::Up: up = std::max(up, on); break;
                case CompositePart::Direction::Down: down = std::max(down, on); break;
                case CompositePart::Direction::Left: left = std::max(left, on); break;
                case CompositePart::Direction::Right: right = std::max(right, on); break;
            }
        }
        // Opposite parts cancel out, while up with right gives (1, 1), normalised to about (0.71,
        // 0.71). Zero is left alone because normalising it would divide by zero.
        value = {right - left, up - down};
        if (value != glm::vec2(0.0f)) value = glm::normalize(value);
    }
    for (const InputProcessor& processor : binding.Processors) value = processor.Apply(value);
    return value;
}

bool InputAction::AnyPressed() const {
    return std::any_of(_bindings.begin(), _bindings.end(), [](const ResolvedBinding& b) { return b.Pressed; });
}

void InputAction::Fire(Event<const CallbackContext&>& event, InputActionPhase phase, int bindingIndex) {
    // The phase is set before the listeners run and not touched afterwards, so a Disable called by
    // a listener still holds when Invoke returns.
    _phase = phase;
    const CallbackContext context(*this, phase, _value, bindingIndex, Now());
    event.Invoke(context);
}

void InputAction::Enable(const InputDevices* devices) {
    if (enabled()) return;
    _phase = InputActionPhase::Waiting;
    // Without the initial-state check, whatever is held now is the baseline:
    // only later changes count, and a key held across the switch-on never
    // performs.
    for (ResolvedBinding& binding : _bindings) {
        binding.Pressed = false;
        binding.LastValue = devices && !_initialStateCheck ? ValueOf(binding, *devices) : glm::vec2(0.0f);
    }
    // The baseline is zero here, so a control that is already held looks like a change and its
    // events fire from inside Enable.
    if (devices && _initialStateCheck) Evaluate(*devices);
}

void InputAction::Disable() {
    if (!enabled()) return;
    // Read before Fire overwrites the phase. A pass-through action without a press interaction
    // stays Performed after its last change, so it is canceled here even if its control is back at
    // zero.
    const bool inProgress = _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed;
    for (ResolvedBinding& binding : _bindings) {
        binding.Pressed = false;
        binding.LastValue = glm::vec2(0.0f);
    }
    if (inProgress) {
        // Cleared first so that Canceled listeners read zero instead of the last held value.
        _value = glm::vec2(0.0f);
        Fire(Canceled, InputActionPhase::Canceled, _lastBinding);
    }
    // Comes after Fire, which leaves the phase at Canceled; enabled() therefore still returns true
    // while the Canceled listeners run.
    _phase = InputActionPhase::Disabled;
}

void InputAction::Evaluate(const InputDevices& devices) {
    for (std::size_t i = 0; i < _bindings.size() && enabled(); ++i) {
        ResolvedBinding& binding = _bindings[i];
        const glm::vec2 value = ValueOf(binding, devices);
        if (value == binding.LastValue) continue;
        binding.LastValue = value;
        // Stored before the press logic, so ReadValue follows every change, including those that
        // fire no event.
        _value = value;
        _lastBinding = binding.BindingIndex;

        if (_type == InputActionType::PassThrough && !binding.Press) {
            Fire(Performed, InputActionPhase::Performed, binding.BindingIndex);
            continue;
        }
        const PressInteraction press = binding.Press.value_or(PressInteraction{kButtonPressPoint});
        const bool wasPressed = binding.Pressed;
        // Taken before this binding's state changes. With key A held, pressing B finds it true and
        // fires nothing; releasing A then finds B still pressed, so Canceled waits for B.
        const bool wasAnyPressed = AnyPressed();
        const float actuation = Actuation(value);
        // Press and release have separate thresholds, and a value that crosses neither leaves the
        // binding as it was.
        if (!wasPressed && actuation >= press.PressPoint) binding.Pressed = true;
        if (wasPressed && actuation < press.ReleasePoint()) binding.Pressed = false;
        if (binding.Pressed == wasPressed) continue;

        // A pass-through action follows each binding on its own; a button
        // follows the first press and the last release of all of them.
        const bool follows = _type == InputActionType::PassThrough || (binding.Pressed ? !wasAnyPressed : !AnyPressed());
        if (!follows) continue;
        if (binding.Pressed) {
            Fire(Started, InputActionPhase::Started, binding.BindingIndex);
            // A Started listener may have disabled the action; firing Performed then would set the
            // phase back to an enabled one.
            if (enabled()) Fire(Performed, InputActionPhase::Performed, binding.BindingIndex);
        } else {
            Fire(Canceled, InputActionPhase::Canceled, binding.BindingIndex);
            if (enabled()) _phase = InputActionPhase::Waiting;
        }
    }
}

}  // namespace Engine
