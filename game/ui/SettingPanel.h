#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/ui/PopupScreen.h"

namespace Engine {
class Button;
class GameObject;
class InputField;
class Slider;
class Text;
}  // namespace Engine

namespace Brickvale {

// The pause panel: music, sound and vibration switches, the look
// sensitivity, the player's name and the way back to the menu. Development
// builds add a cheat button that grants currency.
class SettingPanel : public PopupScreen {
public:
    Engine::Button* _home = nullptr;
    Engine::Button* _exit = nullptr;
    Engine::Button* _sound = nullptr;
    Engine::Button* _music = nullptr;
    Engine::Button* _vibration = nullptr;
    Engine::Button* _hackGame = nullptr;  // development builds only
    Engine::GameObject* _turnOnMusic = nullptr;
    Engine::GameObject* _turnOffMusic = nullptr;
    Engine::GameObject* _turnOnSound = nullptr;
    Engine::GameObject* _turnOffSound = nullptr;
    Engine::GameObject* _turnOnVibration = nullptr;
    Engine::GameObject* _turnOffVibration = nullptr;
    Engine::InputField* _textNameInputField = nullptr;
    Engine::Text* _nameText = nullptr;
    Engine::Slider* _lookSensitivity = nullptr;

    // The preferences key of the mouse and touch look sensitivity (a factor, 1 by default).
    static constexpr const char* LookSensitivityKey = "LookSensitivity";
    static constexpr float MinLookSensitivity = 0.2f;
    static constexpr float MaxLookSensitivity = 3.0f;
    // A name must be shorter than this many characters.
    static constexpr std::size_t NameLimit = 19;
    static constexpr float HackWindowSeconds = 10.0f;
    static constexpr int HackTaps = 20;
    static constexpr int HackReward = 10'000'000;

    void Awake() override;
    void OnChangeEnable() override;
    void OnChangeDisable() override;
    void OnEscape() override { Exit(); }

    void Exit();
    void Home();
    void ToggleMusic();
    void ToggleSound();
    void ToggleVibration();
    // One tap of the cheat button (its handler; the button itself exists only in development builds).
    void HackGame();
    void OnNameChanged(const std::string& text);
    void OnLookSensitivityChanged(float value);

    [[nodiscard]] bool MusicStatus() const { return _musicStatus; }
    [[nodiscard]] bool SoundStatus() const { return _soundStatus; }
    [[nodiscard]] bool VibrationStatus() const { return _vibrationStatus; }
    [[nodiscard]] int AmountClickHackGame() const { return _amountClickHackGame; }
    [[nodiscard]] bool HackWindowRunning() const;

    // The stored look sensitivity, clamped to the slider's range.
    static float StoredLookSensitivity();

private:
    Engine::Routine HackWindow();
    void StopHackWindow();

    int _amountClickHackGame = 0;
    bool _musicStatus = true;
    bool _soundStatus = true;
    bool _vibrationStatus = true;
    Engine::RoutineId _hackWindow = 0;
};

}  // namespace Brickvale
