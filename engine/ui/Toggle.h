#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class ToggleGroup;

// An on/off switch with a check graphic shown while on.
class Toggle : public Selectable {
public:
    Graphic* Checkmark = nullptr;
    ToggleGroup* Group = nullptr;
    Event<bool> OnValueChanged;

    [[nodiscard]] bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void OnPointerClick(const PointerEventData&) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    bool _isOn = false;
};

// Keeps at most one toggle of the group on (tab bars).
class ToggleGroup : public Component {
public:
    bool AllowSwitchOff = false;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    void NotifyOn(Toggle* toggle);
    [[nodiscard]] bool CanSwitchOff(const Toggle* toggle) const;

private:
    std::vector<Toggle*> _toggles;
};

}  // namespace Engine
