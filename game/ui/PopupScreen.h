#pragma once
#include <functional>
#include <memory>

#include "game/input/BackKeyScreen.h"
#include "game/screens/UIStack.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Brickvale {

// The common behaviour of the game's popups: the panel scales in when shown
// and out before the popup leaves the stack, the world behind hears no input
// while it is open, every tap clicks, and Escape closes it.
class PopupScreen : public UIStack, public BackKeyScreen {
public:
    // The part that scales in and out (the popup's own object when unset).
    Engine::GameObject* _panel = nullptr;

    void OnChangeEnable() override;
    void OnChangeDisable() override;
    // The back key: OnEscape, unless the popup is already closing.
    void CloseByBackKey() override;

    // What Escape does: the popup's close button by default.
    virtual void OnEscape() = 0;

    // True from the start of the scale-out until the popup is shown again.
    [[nodiscard]] bool Closing() const { return _closing; }

    static constexpr float ScaleOutSeconds = 0.15f;

protected:
    // Wires a button: every tap clicks, then runs `action` unless the popup is closing.
    void OnTap(Engine::Button* button, std::function<void()> action);
    // Scales the panel out, then pops the popup if it is still on top and runs `after`.
    void Dismiss(std::function<void()> after = {});
    // `action` for a callback that may come after the scene is gone (a
    // rewarded ad's payout waits in the ad manager): it runs only while the popup exists.
    std::function<void()> WhileAlive(std::function<void()> action) const;
    // True when this popup is the top of the stack.
    [[nodiscard]] bool IsTop() const;

private:
    struct WorldInputState {
        bool Saved = false;
        bool Interacting = false;
        bool Focused = true;
        bool InputEnabled = true;
        bool ActionsEnabled = true;
    };
    void PauseWorldInput();
    void ResumeWorldInput();

    WorldInputState _worldInput;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
    bool _closing = false;
};

}  // namespace Brickvale
