#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/ui/UIEnvironment.h"
#include "game/ui/UIStack.h"

namespace Engine {
class GameObject;
class Slider;
class Text;
}  // namespace Engine

namespace Brickvale {

// Owns the screens of a scene and shows them through a stack: only the top
// (with its related screens) is visible. Screen 0 is the home screen. In the
// world it also answers the loading-panel hook and runs the frame counter.
class UIManager : public Engine::Component {
public:
    // Set by the scene builder.
    UIEnvironment* Environment = nullptr;
    Engine::Text* _fpsText = nullptr;
    std::vector<UIStack*> _prefabUIStack;
    float _fpsUpdateInterval = 0.5f;
    Engine::GameObject* _initPanel = nullptr;
    Engine::Slider* _initProgress = nullptr;
    Engine::Text* _initText = nullptr;

    void Awake() override;
    void LateUpdate() override { LateUpdateImpl(); }

    void PushUIToStack(int id);
    UIStack* PopUIToStack();
    void GoBack() { PopUIToStack(); }
    void GoHome();

    [[nodiscard]] ::FROM GetTrackingFromUIStack() const;
    [[nodiscard]] ::FROM GetTrackingFromUIStackPrevious() const;
    [[nodiscard]] ::POP_UP_NAME GetPopupNameUIStack() const;

    void CheckReferences();
    // The voxel engine's loading-panel hook.
    void OnLoadingPanel(bool visible, std::string_view text, float progress);
    void LateUpdateImpl();
    void UpdateFPSCounter();

    [[nodiscard]] bool StackExists() const { return _uiStack.has_value(); }
    [[nodiscard]] UIStack* Top() const;
    // The stack, bottom first (empty before registration).
    [[nodiscard]] const std::vector<UIStack*>& Stack() const;

    // The counter's state, for the HUD and tests.
    [[nodiscard]] float FpsAccum() const { return _fpsAccum; }
    [[nodiscard]] int FpsFrames() const { return _fpsFrames; }
    [[nodiscard]] float FpsTimeleft() const { return _fpsTimeleft; }

protected:
    // Creates the stack and calls Init on every registered screen.
    void RegisterScreens();
    virtual Engine::Routine WaitForInit();

private:
    void HideTop(UIStack& top, bool hookFirst);
    void ShowTop(UIStack& top);

    std::optional<std::vector<UIStack*>> _uiStack;
    float _fpsAccum = 0.0f;
    int _fpsFrames = 0;
    float _fpsTimeleft = 0.0f;
};

}  // namespace Brickvale
