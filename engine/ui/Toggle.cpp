/*
 * Flips a toggle by click or by code and keeps its group exclusive. Both ways end in Set, which
 * has the group switch the others off before this toggle changes, so their events fire before its
 * own.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {

void Toggle::Awake() {
    Selectable::Awake();
    if (Group) Group->Register(this);
    if (Checkmark) Checkmark->GetGameObject().SetActive(_isOn);
}

void Toggle::OnDestroy() {
    if (Group) Group->Unregister(this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (_isOn && Group && !Group->CanSwitchOff(this)) return;
    SetIsOn(!_isOn);
}

void Toggle::Set(bool on, bool notify) {
    // Others switched off here do raise their events, even when notify is false. It cannot
    // recurse, because switching off never calls NotifyOn.
    if (Group && on) Group->NotifyOn(this);
    if (Checkmark) Checkmark->GetGameObject().SetActive(on);
    if (_isOn == on) return;
    _isOn = on;
    if (notify) OnValueChanged.Invoke(on);
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(_toggles.begin(), _toggles.end(), toggle) == _toggles.end()) _toggles.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) { std::erase(_toggles, toggle); }

void ToggleGroup::NotifyOn(Toggle* toggle) {
    for (Toggle* other : _toggles) {
        if (other != toggle && other->IsOn()) other->SetIsOn(false);
    }
}

bool ToggleGroup::CanSwitchOff(const Toggle*) const { return AllowSwitchOff; }

}  // namespace Engine
