/*
 * Drives one mission row through its states. Init binds a mission and leaves the row under the
 * fade, UpdateState lifts the fade and shows progress, the claim button or the done mark, and a
 * successful ClaimReward moves the row to done and reports the payout through OnClaimed. Init must
 * run before UpdateState, which divides by the target stored there and does not hide an earlier
 * claim button or done mark itself.
 */
#include "game/ui/MissionUI.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/mission/Mission.h"
#include "game/mission/MissionManager.h"
#include "game/screens/SceneManagers.h"

namespace Brickvale::Mission {
namespace {
void SetActive(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
void SetActive(Engine::Button* button, bool active) {
    if (button) button->GetGameObject().SetActive(active);
}
// The chip is the label's parent.
void ShowChip(Engine::Text* text, int amount) {
    if (!text) return;
    text->SetText("+" + std::to_string(amount));
    if (Engine::GameObject* chip = text->GetGameObject().Parent()) chip->SetActive(amount > 0);
}
}  // namespace

void MissionUI::Awake() {
    if (_claimReward) _claimReward->OnClick.AddListener([this] {
        PlayClickSound();
        ClaimReward();
    });
    if (GoTo) GoTo->OnClick.AddListener([this] {
        PlayClickSound();
        // The action is looked up at the tap, so SetGoTo may replace it at any time.
        if (_goTo) _goTo();
    });
}

void MissionUI::Init(Mission* mission, bool isDailyMission) {
    _mission = mission;
    _isDailyMission = isDailyMission;
    if (!mission) return;
    if (_nameMission) _nameMission->SetText(mission->NameMission);
    // The floor of 1 keeps UpdateState from dividing by zero; a target of 0 reads as "0/1" at the
    // start.
    _targetOfMission = std::max(1, mission->TargetOfMission);
    ShowChip(_expReward, mission->ExpReward);
    ShowChip(_goldReward, mission->GoldReward);
    ShowChip(_gemReward, mission->GemReward);
    SetActive(_fadeClaim, true);
    SetActive(_doneClaim, false);
    SetActive(_claimReward, false);
    if (_claimReward) _claimReward->Interactable = true;
    SetActive(GoTo, true);
}

void MissionUI::UpdateState(float achieved, bool hasClaim) {
    SetActive(_fadeClaim, false);
    const float target = static_cast<float>(_targetOfMission);
    // 3 of 4 fills the bar to 0.75, and anything past the target stays at 1. The text drops
    // fractions, so 2.9 reads as 2.
    if (_progressSlider) _progressSlider->SetValueWithoutNotify(std::clamp(achieved / target, 0.0f, 1.0f));
    if (_progressText)
        _progressText->SetText(std::to_string(static_cast<int>(achieved)) + "/" + std::to_string(_targetOfMission));
    if (hasClaim) {
        ShowDone();
        // A claimed mission shows as full, whatever progress was passed in.
        if (_progressSlider) _progressSlider->SetValueWithoutNotify(1.0f);
        if (_progressText) _progressText->SetText(std::to_string(_targetOfMission) + "/" + std::to_string(_targetOfMission));
    } else if (achieved >= target) {
        SetActive(_claimReward, true);
        SetActive(GoTo, false);
    }
}

void MissionUI::ClaimReward() {
    if (!_mission || !MissionManager::HasInstance()) return;
    // The manager refuses a second claim, whatever the row shows.
    if (!MissionManager::Instance()->ClaimReward(*_mission)) return;
    ShowDone();
    if (OnClaimed) OnClaimed(_mission->GoldReward, _mission->GemReward);
}

void MissionUI::ShowDone() {
    // The claim button stays under the fade, as the done row shows it.
    SetActive(_claimReward, true);
    SetActive(GoTo, false);
    SetActive(_fadeClaim, true);
    SetActive(_doneClaim, true);
    // Init makes the button tappable again when the row gets its next mission.
    if (_claimReward) _claimReward->Interactable = false;
}

}  // namespace Brickvale::Mission
