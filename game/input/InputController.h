/*
 * Generates a typed wrapper around an input asset from the lists in InputControllerActions.h. Each
 * map yields a handler interface, a small accessor class, a function returning that accessor, and
 * the fields that cache its pointers. A call such as Movement().Move() therefore reads a pointer
 * found at construction and does no name lookup. The wrapper owns the asset, so references handed
 * out through the accessors are valid only until Dispose or destruction.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/InputActionAsset.h"
#include "game/input/InputControllerActions.h"

// One handler per action of a map, in the asset's order. No game class
// implements these: the schemes subscribe to single actions instead.
#define BRICKVALE_DECLARE_HANDLER(M, A, N) virtual void On##A(const Engine::InputAction::CallbackContext& context) = 0;
// The Mouse map, for example, expands to IMouseActions with the pure virtuals OnRight and OnLeft.
// Adding an action to a list therefore obliges every implementer of that interface to handle it.
#define BRICKVALE_DECLARE_INTERFACE(M, N, LIST)         \
    class I##M##Actions {                               \
    public:                                             \
        virtual ~I##M##Actions() = default;             \
        LIST(BRICKVALE_DECLARE_HANDLER, M)              \
    };
BRICKVALE_INPUT_MAPS(BRICKVALE_DECLARE_INTERFACE)
#undef BRICKVALE_DECLARE_INTERFACE
#undef BRICKVALE_DECLARE_HANDLER

// Typed access to the "InputController" asset: its five maps and every
// action, looked up by name when it is built.
class InputController {
public:
    using CallbackContext = Engine::InputAction::CallbackContext;

    // The asset from content/input/InputController.json.
    InputController();
    // An asset given as text. Both throw Engine::InputAssetError when the
    // asset is malformed or lacks a map or action.
    explicit InputController(std::string_view assetJson);
    // Runs Dispose, which detaches the handlers while the actions still exist.
    ~InputController();
    // Copying is ruled out because the cached pointers and listener ids belong to one owned asset;
    // a copy would point into an asset it does not own.
    InputController(const InputController&) = delete;
    InputController& operator=(const InputController&) = delete;

    // Dereferences the owned pointer, as do the forwarding calls below, so none of them may be
    // used after Dispose.
    Engine::InputActionAsset& asset() const { return *_asset; }
    // Destroys the asset; the wrapper is unusable afterwards.
    void Dispose();

    const std::optional<Engine::InputBinding>& bindingMask() const { return _asset->bindingMask(); }
    void SetBindingMask(std::optional<Engine::InputBinding> mask) { _asset->SetBindingMask(std::move(mask)); }
    const std::optional<std::vector<Engine::InputDeviceKind>>& devices() const { return _asset->devices(); }
    void SetDevices(std::optional<std::vector<Engine::InputDeviceKind>> devices) { _asset->SetDevices(std::move(devices)); }
    const std::vector<Engine::InputControlScheme>& controlSchemes() const { return _asset->controlSchemes(); }
    bool Contains(const Engine::InputAction* action) const { return _asset->Contains(action); }
    // Iteration uses the list cached by Wrap, so both iterators come from the same vector. Dispose
    // empties that list and invalidates iterators already taken.
    std::vector<Engine::InputAction*>::const_iterator begin() const { return _actions.begin(); }
    std::vector<Engine::InputAction*>::const_iterator end() const { return _actions.end(); }
    void Enable() { _asset->Enable(); }
    void Disable() { _asset->Disable(); }
    std::vector<Engine::InputBinding> bindings() const { return _asset->bindings(); }
    // Throwing is off by default here, unlike the lookups in Wrap, which demand that every name
    // exists.
    Engine::InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const {
        return _asset->FindAction(nameOrId, throwIfNotFound);
    }
    int FindBinding(const Engine::InputBinding& mask, Engine::InputAction*& action) const {
        return _asset->FindBinding(mask, action);
    }

// Returns a reference without a null check. That holds because Wrap either fills every action
// pointer or throws out of the constructor.
#define BRICKVALE_DECLARE_ACTION_GETTER(M, A, N) \
    Engine::InputAction& A() const { return *m_Wrapper->m_##M##_##A; }
// The accessor holds nothing but a pointer back to the wrapper, so it is cheap to return by value
// and can be made afresh for each call. It must not outlive the InputController. SetCallbacks can
// be const because it changes the wrapper, not the accessor.
#define BRICKVALE_DECLARE_WRAPPER(M, N, LIST)                                  \
    class M##Actions {                                                         \
    public:                                                                    \
        explicit M##Actions(InputController& wrapper) : m_Wrapper(&wrapper) {} \
        LIST(BRICKVALE_DECLARE_ACTION_GETTER, M)                               \
        Engine::InputActionMap& Get() const { return *m_Wrapper->m_##M; }     \
        void Enable() const { Get().Enable(); }                                \
        void Disable() const { Get().Disable(); }                              \
        bool enabled() const { return Get().enabled(); }                       \
        operator Engine::InputActionMap&() const { return Get(); }             \
        void SetCallbacks(I##M##Actions* instance) const;                      \
                                                                               \
    private:                                                                   \
        InputController* m_Wrapper;                                            \
    };                                                                         \
    M##Actions M() { return M##Actions(*this); }
    BRICKVALE_INPUT_MAPS(BRICKVALE_DECLARE_WRAPPER)
#undef BRICKVALE_DECLARE_WRAPPER
#undef BRICKVALE_DECLARE_ACTION_GETTER

private:
    // One handler's registration on one action: the ids returned by its three events, each of
    // which must be given back to the event that issued it.
    struct Subscription {
        Engine::InputAction* Action;
        Engine::ListenerId Started, Performed, Canceled;
    };
    static void Subscribe(std::vector<Subscription>& subscriptions, Engine::InputAction& action,
                          const std::function<void(const CallbackContext&)>& handler);
    // Removes every recorded listener and empties the list, so calling it on an empty list does
    // nothing.
    static void Unsubscribe(std::vector<Subscription>& subscriptions);
    void Wrap();

    // Sole owner of the maps and actions that all the raw pointers in this class refer to.
    std::unique_ptr<Engine::InputActionAsset> _asset;
    std::vector<Engine::InputAction*> _actions;

#define BRICKVALE_DECLARE_ACTION_FIELD(M, A, N) Engine::InputAction* m_##M##_##A = nullptr;
// The callback pointer records which object is attached; the vector beside it holds what is needed
// to detach it. The two change together in SetCallbacks and Dispose.
#define BRICKVALE_DECLARE_MAP_FIELDS(M, N, LIST)                  \
    Engine::InputActionMap* m_##M = nullptr;                      \
    LIST(BRICKVALE_DECLARE_ACTION_FIELD, M)                       \
    I##M##Actions* m_##M##ActionsCallbackInterface = nullptr;     \
    std::vector<Subscription> _##M##Subscriptions;
    // Has to come after Subscription, since the generated vectors name that type.
    BRICKVALE_INPUT_MAPS(BRICKVALE_DECLARE_MAP_FIELDS)
#undef BRICKVALE_DECLARE_MAP_FIELDS
#undef BRICKVALE_DECLARE_ACTION_FIELD
};
