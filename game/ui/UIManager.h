#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/ui/UIStack.h"

namespace Brickvale {

// Owns the screens of a scene and shows them through a stack: only the top
// (with its related screens) is visible. Screen 0 is the home screen.
class UIManager : public Engine::Component {
public:
    // The registered screens in editor order; set by the scene builder.
    std::vector<UIStack*> _prefabUIStack;

    void Awake() override;

    void PushUIToStack(int id);
    UIStack* PopUIToStack();
    void GoBack() { PopUIToStack(); }
    void GoHome();

    [[nodiscard]] UIStack* Top() const { return _uiStack.empty() ? nullptr : _uiStack.back(); }
    [[nodiscard]] const std::vector<UIStack*>& Stack() const { return _uiStack; }
    [[nodiscard]] ::FROM GetTrackingFromUIStack() const;
    [[nodiscard]] ::FROM GetTrackingFromUIStackPrevious() const;

protected:
    virtual Engine::Routine WaitForInit();

private:
    static void Show(UIStack& screen);
    std::vector<UIStack*> _uiStack;
};

}  // namespace Brickvale
