#pragma once
#include <glm/glm.hpp>

#include "game/input/BackKeyScreen.h"
#include "game/input/ModeCamera.h"
#include "game/screens/UIStack.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Brickvale {

class DualTouchController;
class NotEnoughCoin;
class PlayerManager;
class TouchJoystick;

// The overhead view of the world around the player: the camera looks down
// from the map rig, the panel marks the player and the tapped target, and a
// paid teleport takes the player there.
class MiniMap : public UIStack, public BackKeyScreen {
public:
    DualTouchController* _dualTouchController = nullptr;
    TouchJoystick* _touchJoystick = nullptr;
    Engine::GameObject* _playerLocation = nullptr;
    Engine::GameObject* _teleport = nullptr;
    Engine::Button* _cancelTeleport = nullptr;
    Engine::Button* _performTeleport = nullptr;
    Engine::Button* _closeMiniMap = nullptr;
    NotEnoughCoin* _notEnoughCoin = nullptr;
    PlayerManager* _player = nullptr;
    Brickvale::ModeCamera _modeCamera = Brickvale::ModeCamera::FirstPerson;
    glm::vec3 _teleportLocation{0.0f};

    static constexpr int TeleportPrice = 100;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnChangeEnable() override;
    void OnChangeDisable() override;
    void CloseByBackKey() override { Close(); }

    // A tap on the map chose `position` (a scene position).
    void UpdateTeleportPosition(glm::vec3 position);
    void CancelTeleport();
    void PerformTeleport();
    void Close();
    [[nodiscard]] bool HasTarget() const;
    // The player's own camera again, in the mode the map was opened from.
    void RestoreView();

private:
    void Place(Engine::GameObject& marker, glm::vec3 world, float* facing = nullptr) const;
    std::uint64_t _targetListener = 0;
    bool _inputEnabled = false;
};

}  // namespace Brickvale
