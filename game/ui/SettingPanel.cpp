/*
 * Runs the pause panel: it applies the sound switches, keeps the player's name and look
 * sensitivity, and saves the game before going back to the menu. Awake fills the widgets from
 * stored values and then attaches the handlers, so that order matters. The name goes to the data
 * manager and the sensitivity to the platform preferences, while the three switches are plain
 * members that start on. A hidden count of taps, timed by a routine, can grant currency.
 */
#include "game/ui/SettingPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/services/AppEventTracker.h"
#include "game/screens/SceneManagers.h"
#include "game/state/Loader.h"

namespace Brickvale {
namespace {
using POPUP = AppEventTracker::POPUP;

// Null when no runtime is current, so every caller checks the result.
Engine::Platform* PlatformOf() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? runtime->Services().Get<Engine::Platform>() : nullptr;
}

// Keeps a pair of badges opposite: exactly one is active when both exist.
void Show(Engine::GameObject* on, Engine::GameObject* off, bool status) {
    if (on) on->SetActive(status);
    if (off) off->SetActive(!status);
}
}  // namespace

void SettingPanel::Awake() {
    // The stored name first, so showing it is not taken for an edit.
    if (DataManager* data = AwakeDataManager()) {
        if (_nameText) _nameText->SetText(data->GetNameUser());
        if (_textNameInputField) _textNameInputField->SetText(data->GetNameUser());
    }
    OnTap(_exit, [this] { Exit(); });
    OnTap(_home, [this] { Home(); });
    OnTap(_music, [this] { ToggleMusic(); });
    OnTap(_sound, [this] { ToggleSound(); });
    OnTap(_vibration, [this] { ToggleVibration(); });
    // Every tap counts, even while the panel is closing.
    if (_hackGame) _hackGame->OnClick.AddListener([this] { HackGame(); });
    if (_textNameInputField)
        _textNameInputField->OnValueChanged.AddListener([this](const std::string& text) { OnNameChanged(text); });
    if (_lookSensitivity) {
        _lookSensitivity->MinValue = MinLookSensitivity;
        _lookSensitivity->MaxValue = MaxLookSensitivity;
        // The range is set first so the stored value fits it, and the value is set without
        // notifying so that showing it is not written back as an edit.
        _lookSensitivity->SetValueWithoutNotify(StoredLookSensitivity());
        _lookSensitivity->OnValueChanged.AddListener([this](float value) { OnLookSensitivityChanged(value); });
    }
}

void SettingPanel::OnChangeEnable() {
    PopupScreen::OnChangeEnable();
    AppEventTracker::PushActionOpenPopup(POPUP::POP_UP_NAME::_setting, POPUP::ACTION_NAME::_open);
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowAdUnit([] {}, "Pause", false);
        ads->ShowBanner();
    }
    // Read again at each opening, so the slider shows the preference as it is now stored.
    if (_lookSensitivity) _lookSensitivity->SetValueWithoutNotify(StoredLookSensitivity());
}

void SettingPanel::OnChangeDisable() {
    PopupScreen::OnChangeDisable();
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
    // Taps do not carry over from one opening to the next: closing the panel stops the timer and
    // clears the count.
    StopHackWindow();
    _amountClickHackGame = 0;
}

void SettingPanel::Exit() { Dismiss(); }

void SettingPanel::Home() {
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_setting, POPUP::BUTTON_NAME::_home, POPUP::ACTION_NAME::_click_button);
    if (DataManager* data = AwakeDataManager()) {
        // Leave only when all three stores are written: nothing the player did is lost.
        const bool saved = data->SavePlayerData() & data->SaveWorld() & data->SaveMission();
        // The single & above makes all three saves run even after one fails, where && would stop
        // at the first failure. A failed save keeps the player here only while saving is allowed;
        // if it is not, leaving goes ahead.
        if (!saved && data->SavingAllowed()) {
            Engine::Log::error("Setting: the game could not be saved; staying in the world");
            if (Engine::Platform* platform = PlatformOf()) platform->ShowToast("保存失败,请稍后再试");
            return;
        }
    }
    Loader::Load(Loader::Scene::Menu);
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
}

void SettingPanel::ToggleMusic() {
    _musicStatus = !_musicStatus;
    // The switch works as a volume of 1 or 0. As the status starts true, the first tap sends 0.
    if (SoundManager* sound = SoundManager::Instance()) sound->AdjustMusic(_musicStatus ? 1.0f : 0.0f);
    Show(_turnOnMusic, _turnOffMusic, _musicStatus);
}

void SettingPanel::ToggleSound() {
    _soundStatus = !_soundStatus;
    if (SoundManager* sound = SoundManager::Instance()) sound->AdjustBlock(_soundStatus ? 1.0f : 0.0f);
    Show(_turnOnSound, _turnOffSound, _soundStatus);
}

void SettingPanel::ToggleVibration() {
    _vibrationStatus = !_vibrationStatus;
    Show(_turnOnVibration, _turnOffVibration, _vibrationStatus);
    // A short buzz tells the player vibration is back (nothing on devices without a motor).
    if (_vibrationStatus)
        if (Engine::Platform* platform = PlatformOf()) platform->Vibrate(60);
}

void SettingPanel::HackGame() {
    // The first tap, or one after the window has ended, starts a new window with a count of 1.
    // Later taps only raise the count; HackWindow judges it when the time is up.
    if (_amountClickHackGame == 0 || !HackWindowRunning()) {
        _amountClickHackGame = 1;
        StopHackWindow();
        _hackWindow = StartRoutine(HackWindow());
        return;
    }
    ++_amountClickHackGame;
}

// Id 0 means no routine was started or the last one was cleared.
bool SettingPanel::HackWindowRunning() const { return _hackWindow != 0 && IsRoutineRunning(_hackWindow); }

void SettingPanel::StopHackWindow() {
    if (_hackWindow != 0) StopRoutine(_hackWindow);
    _hackWindow = 0;
}

// Waits out the whole window before looking at the count, so the grant comes at the end of the 10
// seconds and not on the 20th tap. 20 taps or more earn it; 19 earn nothing.
Engine::Routine SettingPanel::HackWindow() {
    co_await Engine::Wait(HackWindowSeconds);
    // Cleared before the routine finishes, so the next tap finds no window and opens a new one.
    _hackWindow = 0;
    if (_amountClickHackGame >= HackTaps) {
        if (DataManager* data = AwakeDataManager()) {
            data->AddCoin(HackReward, TypeCoin::Gold);
            data->AddCoin(HackReward, TypeCoin::Gem);
        }
        // The grant also switches ads off in the ad manager.
        if (AdManager* ads = AdManager::Instance()) ads->ShowAds = false;
        Engine::Log::info("Setting: development currency granted");
    }
    _amountClickHackGame = 0;
}

void SettingPanel::OnNameChanged(const std::string& text) {
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_setting, POPUP::BUTTON_NAME::_rename,
                                     POPUP::ACTION_NAME::_click_button);
    DataManager* data = AwakeDataManager();
    // The limit counts characters, not bytes, and is exclusive: 18 characters pass and 19 are
    // refused. 18 Chinese characters pass too, although they usually take 54 bytes in UTF-8.
    if (Engine::Utf8Length(text) < NameLimit) {
        if (data) data->UpdateNameUser(text);
        if (_nameText) _nameText->SetText(text);
        return;
    }
    // Refused: the accepted name comes back (and is stored again by that change).
    if (_textNameInputField && _nameText) _textNameInputField->SetText(_nameText->GetText());
}

void SettingPanel::OnLookSensitivityChanged(float value) {
    Engine::Platform* platform = PlatformOf();
    if (!platform) return;
    // Clamped on writing as well as on reading, so a value of 5 is stored as 3.
    platform->Prefs().SetFloat(LookSensitivityKey, std::clamp(value, MinLookSensitivity, MaxLookSensitivity));
}

// Falls back to 1 when there is no platform or no stored value. A stored 0 comes back as 0.2, the
// lowest the slider can show.
float SettingPanel::StoredLookSensitivity() {
    Engine::Platform* platform = PlatformOf();
    const float stored = platform ? platform->Prefs().GetFloat(LookSensitivityKey, 1.0f) : 1.0f;
    return std::clamp(stored, MinLookSensitivity, MaxLookSensitivity);
}

}  // namespace Brickvale
