#pragma once
#include <glm/vec2.hpp>
#include <optional>

#include "engine/ui/AnimationCurve.h"
#include "engine/ui/Sprite.h"
#include "game/input/InputControllerBase.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace Engine

namespace Brickvale {

class TouchJoystick;
class UIStack;

// The phone scheme: a floating joystick moves, a touch that starts off the
// interface looks and aims (a quick still lift taps the world), and the play
// screen's buttons raise the commands.
class DualTouchController : public InputControllerBase {
public:
    // Editor-set references; a button left unset is simply not offered.
    Engine::Button* _buttonJump = nullptr;
    Engine::Button* _buttonActiveFly = nullptr;
    Engine::Button* _buttonDeactiveFly = nullptr;
    Engine::GameObject* _joystickFly = nullptr;
    Engine::Button* _buttonBuilding = nullptr;
    Engine::Button* _buttonHit = nullptr;
    Engine::Button* _buttonBuildingModel = nullptr;
    Engine::Button* _buttonChangeView = nullptr;
    std::optional<Engine::Sprite> _spriteFirstPerson, _spriteThirdPerson;
    // The same two looks for a button that shows a font icon instead of a picture.
    Engine::Text* _iconChangeView = nullptr;
    char32_t _glyphFirstPerson = 0, _glyphThirdPerson = 0;
    std::optional<bool> _viewShown;  // first person when the button last changed
    Engine::Button* _buttonBuildingShop = nullptr;
    Engine::Button* _buttonSetting = nullptr;
    Engine::Button* _buttonOpenMiniMap = nullptr;
    Engine::Button* _buttonCloseMiniMap = nullptr;
    Engine::Button* _finishBuildingButton = nullptr;
    UIStack* _finishBuilding = nullptr;
    Engine::Button* _removeBuildingButton = nullptr;
    UIStack* _removeBuilding = nullptr;
    Engine::Button* _guildButton = nullptr;
    UIStack* _guild = nullptr;
    Engine::Button* _onlineGift = nullptr;
    UIStack* _onlineGiftUI = nullptr;
    Engine::Slider* _sliderProgress = nullptr;
    Engine::Text* _textProgress = nullptr;
    TouchJoystick* _touchJoystick = nullptr;
    Engine::Text* _debug = nullptr;
    // The easing of the fly and mode button swaps (content/ui/curves.json).
    Engine::AnimationCurve ButtonAnimation = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    void OnEnable() override;
    void Start() override;

    bool Initialize() override;
    void UpdateInputState() override;
    void LatedUpdateInputState() override;

    void ResetAction(int typeTouch);
    void SetStateTouch(int touchIndex);
    void UpdateMoveInputAxis(glm::vec2 moveInputAxis);

    void HandleFly(bool isFlying) override;
    void AnimationButton(Engine::GameObject& target, std::function<void()> action);
    void HandleMode(int mode) override;
    [[nodiscard]] bool TouchLook() const override { return true; }
    void SetProgressBuilding(int amount, int total) override;
    void DeactiveProgressBuilding() override;

    void EnableInputController();
    void DisableInputController();

    // Read-only views of the scheme's state (HUD, tests).
    [[nodiscard]] bool IsLookTouch(int index) const { return index == 0 ? _toggleZero : _toggleOne; }
    [[nodiscard]] float StartTime() const { return _startTime; }

private:
    void Subscribe();
    void WireButtons();
    void ChangeView();
    // The camera button's picture: the view a press switches to.
    void ShowOtherView();
    void OpenBuildingShop();
    void ToggleMiniMapWithAd(bool open);
    void PushOptional(const UIStack* screen, const char* what);
    glm::vec2 TouchPosition(int index) const;

    glm::vec2 _moveInputAxisByKeyboard{0.0f};
    glm::vec2 _deltaInputVectorZero{0.0f};
    glm::vec2 _deltaInputVectorOne{0.0f};
    bool _touchZero = false, _touchOne = false;
    bool _toggleZero = false, _toggleOne = false;
    float _startTime = 0.0f;
    bool _subscribed = false;
    bool _wired = false;
};

}  // namespace Brickvale
