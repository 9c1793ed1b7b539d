/*
 * Wraps an input action asset so that its movement action is reached through typed accessors
 * instead of names. The wrapper owns the asset and the callback registration, while Movement hands
 * out small views that only point back to it. A view must therefore not outlive its wrapper.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/InputActionAsset.h"

// The small "SimpleController" asset: one map "Movement" with "Move".
class SimpleController {
public:
    using CallbackContext = Engine::InputAction::CallbackContext;

    // Receives the started, performed and canceled phases alike through OnMove; the context is
    // what tells them apart.
    class IMovementActions {
    public:
        virtual ~IMovementActions() = default;
        virtual void OnMove(const CallbackContext& context) = 0;
    };

    // Cheap to copy, as it holds just a pointer; callbacks set through one view are seen by the
    // others of the same wrapper.
    class MovementActions {
    public:
        explicit MovementActions(SimpleController& wrapper) : m_Wrapper(&wrapper) {}
        Engine::InputAction& Move() const { return *m_Wrapper->m_Movement_Move; }
        Engine::InputActionMap& Get() const { return *m_Wrapper->m_Movement; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }
        operator Engine::InputActionMap&() const { return Get(); }
        void SetCallbacks(IMovementActions* instance) const;

    private:
        SimpleController* m_Wrapper;
    };

    // From content/input/SimpleController.json, or from text; both throw
    // Engine::InputAssetError when a name is missing.
    SimpleController();
    explicit SimpleController(std::string_view assetJson);
    ~SimpleController() = default;
    // Views and the looked-up pointers refer to this one object and its asset, so it can be
    // neither copied nor moved.
    SimpleController(const SimpleController&) = delete;
    SimpleController& operator=(const SimpleController&) = delete;

    Engine::InputActionAsset& asset() const { return *_asset; }
    MovementActions Movement() { return MovementActions(*this); }
    void Enable() { _asset->Enable(); }
    void Disable() { _asset->Disable(); }

private:
    void Wrap();

    std::unique_ptr<Engine::InputActionAsset> _asset;
    // Both point into _asset, which owns what they refer to.
    Engine::InputActionMap* m_Movement = nullptr;
    Engine::InputAction* m_Movement_Move = nullptr;
    IMovementActions* m_MovementActionsCallbackInterface = nullptr;
    // Meaningful only while a callback interface is set; SetCallbacks uses them to detach it.
    Engine::ListenerId _started = 0, _performed = 0, _canceled = 0;
};
