#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/screens/UIStack.h"
#include "voxel/binding/VoxelInputController.h"

namespace Engine {
class GameObject;
class Slider;
class Text;
}  // namespace Engine

namespace Voxel {
class VoxelEnvironment;
}

namespace Brickvale {

// Owns the screens of a scene and shows them through a stack: only the top
// (with its related screens) is visible. Screen 0 is the home screen. In the
// world it is the voxel environment's UI: it answers the loading-panel hook
// and runs the frame counter.
class UIManager : public Voxel::VoxelUIBase {
public:
    // Set by the scene builder; the scene's voxel environment if left unset.
    Voxel::VoxelEnvironment* Environment = nullptr;
    Engine::Text* _fpsText = nullptr;
    std::vector<UIStack*> _prefabUIStack;
    float _fpsUpdateInterval = 0.5f;
    Engine::GameObject* _initPanel = nullptr;
    Engine::Slider* _initProgress = nullptr;
    Engine::Text* _initText = nullptr;

    // Registration runs once: from the environment's InitUI, or on Awake in
    // scenes without one.
    void Awake() override;
    void InitUI() override;
    void LateUpdate() override { LateUpdateImpl(); }

    void PushUIToStack(int id);
    UIStack* PopUIToStack();
    void GoBack() { PopUIToStack(); }
    void GoHome();

    [[nodiscard]] Analytics::FROM GetTrackingFromUIStack() const;
    [[nodiscard]] Analytics::FROM GetTrackingFromUIStackPrevious() const;
    [[nodiscard]] Analytics::POP_UP_NAME GetPopupNameUIStack() const;

    void CheckReferences();
    // The loading-panel hook of the voxel environment.
    void ToggleInitializationPanel(bool visible, const std::string& text = {}, float progress = 0.0f) override;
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
    virtual void Register();

private:
    void HideTop(UIStack& top, bool hookFirst);
    void ShowTop(UIStack& top);

    std::optional<std::vector<UIStack*>> _uiStack;
    bool _registered = false;
    float _fpsAccum = 0.0f;
    int _fpsFrames = 0;
    float _fpsTimeleft = 0.0f;
};

}  // namespace Brickvale
