/*
 * Loads the action asset, looks up its one map and action, and routes that action's three phases
 * to a single callback object.
 */
#include "game/input/SimpleController.h"

#include "engine/platform/DataFolder.h"

SimpleController::SimpleController()
    : _asset(Engine::InputActionAsset::Load(Engine::ContentFolder() / "input" / "SimpleController.json")) {
    Wrap();
}

SimpleController::SimpleController(std::string_view assetJson) : _asset(Engine::InputActionAsset::FromJson(assetJson)) {
    Wrap();
}

void SimpleController::Wrap() {
    // The true makes a missing name throw, so both pointers are set once construction succeeds.
    m_Movement = _asset->FindActionMap("Movement", true);
    m_Movement_Move = m_Movement->FindAction("Move", true);
}

void SimpleController::MovementActions::SetCallbacks(IMovementActions* instance) const {
    Engine::InputAction& move = Move();
    // The old listeners go before their ids are overwritten; otherwise they could no longer be
    // removed, and the previous instance would still be called.
    if (m_Wrapper->m_MovementActionsCallbackInterface) {
        move.Started.RemoveListener(m_Wrapper->_started);
        move.Performed.RemoveListener(m_Wrapper->_performed);
        move.Canceled.RemoveListener(m_Wrapper->_canceled);
    }
    m_Wrapper->m_MovementActionsCallbackInterface = instance;
    if (!instance) return;
    // Holds a bare pointer, so the instance must live until it is replaced or cleared with null.
    const auto handler = [instance](const CallbackContext& context) { instance->OnMove(context); };
    m_Wrapper->_started = move.Started.AddListener(handler);
    m_Wrapper->_performed = move.Performed.AddListener(handler);
    m_Wrapper->_canceled = move.Canceled.AddListener(handler);
}
