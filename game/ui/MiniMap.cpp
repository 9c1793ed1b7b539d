/*
 * Runs the map screen: it marks the player and a tapped target on the canvas each frame, and sells
 * a teleport to that target for gold. The player's EventOnTeleportTarget supplies the position,
 * kept in _teleportLocation, while the active state of the _teleport marker doubles as the record
 * that a target is chosen. Opening the screen notes the camera mode to return to, switches input
 * over to the map and frees the cursor. Disabling it swaps the input back, but the camera mode is
 * restored only once the screen has left the UI stack.
 */
#include "game/ui/MiniMap.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/input/DualTouchController.h"
#include "game/input/TouchJoystick.h"
#include "game/player/PlayerManager.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"
#include "game/ui/NotEnoughCoin.h"

namespace Brickvale {

void MiniMap::Awake() {
    auto tap = [](Engine::Button* button, std::function<void()> action) {
        if (!button) return;
        button->OnClick.AddListener([action = std::move(action)] {
            PlayClickSound();
            action();
        });
    };
    tap(_cancelTeleport, [this] { CancelTeleport(); });
    tap(_performTeleport, [this] { PerformTeleport(); });
    tap(_closeMiniMap, [this] { Close(); });
    if (_player)
        _targetListener = _player->EventOnTeleportTarget.AddListener([this](glm::vec3 at) {
            // A tap counts only while the map is the top screen, so a popup lying over it cannot
            // have the target moved underneath.
            if (_uiManager && _uiManager->Top() == this) UpdateTeleportPosition(at);
        });
}

void MiniMap::OnDestroy() {
    // The listener captures this, so it must go before the object does; 0 means none was
    // registered.
    if (_player && _targetListener != 0) _player->EventOnTeleportTarget.RemoveListener(_targetListener);
}

void MiniMap::OnChangeEnable() {
    if (_teleport) _teleport->SetActive(false);
    // With the map view already entered, the mode the player saved beforehand is taken instead of
    // the current one.
    if (_player && _player->_isInMinimap) _modeCamera = _player->_modeBeforeMiniMap;
    else if (_player) _modeCamera = _player->GetModeCamera();
    if (_dualTouchController) _dualTouchController->EnableInputController();
    if (_touchJoystick) _touchJoystick->EnableJoystick = false;
    if (_player) _player->_mouseLook.SetCursorLock(false);  // the mouse points at the map
}

void MiniMap::OnChangeDisable() {
    // Both swaps run before the stack check, so input changes back even when a popup merely covers
    // the map.
    if (_dualTouchController) _dualTouchController->DisableInputController();
    if (_touchJoystick) _touchJoystick->EnableJoystick = true;
    // A popup over the map (the shortfall) keeps the view; only leaving the
    // stack gives the camera mode back.
    if (!_uiManager) return;
    const auto& stack = _uiManager->Stack();
    if (std::find(stack.begin(), stack.end(), this) != stack.end()) return;
    RestoreView();
}

void MiniMap::RestoreView() {
    if (!_player) return;
    if (_player->IsInMiniMap()) _player->LeaveMiniMapView();  // sent home from the map
    // ChangeModeCamera takes no mode to go to, so it is called only if the modes still differ
    // after the view was left.
    if (_player->GetModeCamera() != _modeCamera) _player->ChangeModeCamera();
}

bool MiniMap::HasTarget() const { return _teleport && _teleport->ActiveSelf(); }

void MiniMap::UpdateTeleportPosition(glm::vec3 position) {
    _teleportLocation = position;
    if (_teleport) _teleport->SetActive(true);
}

void MiniMap::CancelTeleport() {
    if (_teleport) _teleport->SetActive(false);
}

void MiniMap::PerformTeleport() {
    // Nothing chosen yet: nothing to pay for.
    if (!HasTarget()) return;
    DataManager* data = AwakeDataManager();
    if (data && data->TakeCoin(TeleportPrice, TypeCoin::Gold)) {
        if (_player) {
            // Teleport takes no argument, so the destination has to be stored first.
            _player->_teleportPosition = _teleportLocation;
            _player->Teleport();
        }
        Close();
        return;
    }
    if (_uiManager && _notEnoughCoin) {
        _uiManager->PushUIToStack(_notEnoughCoin->ID());
        _notEnoughCoin->SetCoinNeed(TypeCoin::Gold, Analytics::FROM::_play_screen);
    }
}

void MiniMap::Close() {
    // In the map view the player's toggle does the closing; otherwise the screen takes itself off
    // the stack, and only from the top.
    if (_player && _player->IsInMiniMap()) {
        _player->ToggleMiniMap(false);
    } else if (_uiManager && _uiManager->Top() == this) {
        _uiManager->GoBack();
    }
}

void MiniMap::LateUpdate() {
    if (!_player) return;
    const glm::vec3 at = _player->GetTransform().Position();
    float facing = 0.0f;
    // Passing &facing asks Place to turn the marker as well; the target marker below is only
    // moved.
    if (_playerLocation) Place(*_playerLocation, at, &facing);
    if (_teleport && _teleport->ActiveSelf()) Place(*_teleport, _teleportLocation);
}

void MiniMap::Place(Engine::GameObject& marker, glm::vec3 world, float* facing) const {
    Engine::Camera* camera = Engine::Camera::Main(GetScene());
    auto* rect = marker.GetComponent<Engine::RectTransform>();
    auto* canvas = GetGameObject().GetComponentInParent<Engine::Canvas>();
    if (!camera || !rect || !canvas) return;
    const glm::vec2 size = canvas->CanvasSize();
    const glm::vec3 point = camera->WorldToViewportPoint(world);
    // Viewport coordinates run from 0 to 1 across the screen, so (0.5, 0.25) on a 1920 by 1080
    // canvas becomes (960, 270).
    rect->AnchoredPosition = glm::vec2(point) * size;
    if (!facing || !_player) return;
    // The arrow points where the body faces, as the camera shows it.
    const glm::vec3 ahead = camera->WorldToViewportPoint(world + _player->GetTransform().Forward());
    // Scaling by the canvas size keeps the angle true on a canvas that is not square.
    const glm::vec2 d = (glm::vec2(ahead) - glm::vec2(point)) * size;
    // A body facing along the camera's line of sight has no direction on the map, so the arrow
    // keeps its last rotation.
    if (glm::dot(d, d) < 1e-6f) return;
    *facing = glm::degrees(std::atan2(-d.x, d.y));
    // Straight up gives 0 degrees and right gives -90, which suits an arrow drawn pointing up.
    marker.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, *facing});
}

}  // namespace Brickvale
