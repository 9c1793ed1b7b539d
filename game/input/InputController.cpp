/*
 * Loads the input asset, caches a pointer to each listed map and action, and manages handler
 * subscriptions. Both constructors fill _asset first and then run Wrap, since the lookups need a
 * live asset. SetCallbacks attaches one handler object per map and records its listener ids, so
 * that a later SetCallbacks or Dispose can detach exactly those listeners.
 */
#include "game/input/InputController.h"

#include "engine/platform/DataFolder.h"

InputController::InputController()
    : _asset(Engine::InputActionAsset::Load(Engine::ContentFolder() / "input" / "InputController.json")) {
    Wrap();
}

InputController::InputController(std::string_view assetJson) : _asset(Engine::InputActionAsset::FromJson(assetJson)) {
    Wrap();
}

InputController::~InputController() { Dispose(); }

void InputController::Wrap() {
    // Every lookup throws when the name is missing, so a wrapper never holds
    // half an asset.
#define BRICKVALE_FIND_ACTION(M, A, N) m_##M##_##A = m_##M->FindAction(N, true);
// The map is looked up before its actions, because each action is searched for inside the map just
// stored in m_##M.
#define BRICKVALE_FIND_MAP(M, N, LIST)          \
    m_##M = _asset->FindActionMap(N, true);     \
    LIST(BRICKVALE_FIND_ACTION, M)
    BRICKVALE_INPUT_MAPS(BRICKVALE_FIND_MAP)
#undef BRICKVALE_FIND_MAP
#undef BRICKVALE_FIND_ACTION
    _actions = _asset->Actions();
}

void InputController::Dispose() {
    // A second call finds no asset and returns, so an explicit Dispose followed by the destructor
    // does no harm.
    if (!_asset) return;
#define BRICKVALE_DROP_MAP(M, N, LIST) \
    Unsubscribe(_##M##Subscriptions);  \
    m_##M##ActionsCallbackInterface = nullptr;
    // Listeners must go before the asset is reset, because each subscription holds a raw pointer
    // to an action the asset owns.
    BRICKVALE_INPUT_MAPS(BRICKVALE_DROP_MAP)
#undef BRICKVALE_DROP_MAP
    _actions.clear();
    _asset.reset();
}

// Registers the same handler for all three events and keeps their ids as one record. The handler
// has only the context to tell the events apart.
void InputController::Subscribe(std::vector<Subscription>& subscriptions, Engine::InputAction& action,
                                const std::function<void(const CallbackContext&)>& handler) {
    subscriptions.push_back({&action, action.Started.AddListener(handler), action.Performed.AddListener(handler),
                             action.Canceled.AddListener(handler)});
}

void InputController::Unsubscribe(std::vector<Subscription>& subscriptions) {
    for (const Subscription& s : subscriptions) {
        s.Action->Started.RemoveListener(s.Started);
        s.Action->Performed.RemoveListener(s.Performed);
        s.Action->Canceled.RemoveListener(s.Canceled);
    }
    subscriptions.clear();
}

#define BRICKVALE_SUBSCRIBE_HANDLER(M, A, N) \
    Subscribe(subscriptions, A(), [instance](const CallbackContext& context) { instance->On##A(context); });
// The old subscriptions are dropped before the new instance is stored, so setting the same object
// twice does not deliver an event twice. Null just detaches. The lambdas capture the raw instance
// pointer, so the object must stay alive until it is replaced or the wrapper is disposed.
#define BRICKVALE_DEFINE_SET_CALLBACKS(M, N, LIST)                                         \
    void InputController::M##Actions::SetCallbacks(I##M##Actions* instance) const {        \
        auto& subscriptions = m_Wrapper->_##M##Subscriptions;                              \
        if (m_Wrapper->m_##M##ActionsCallbackInterface) Unsubscribe(subscriptions);         \
        m_Wrapper->m_##M##ActionsCallbackInterface = instance;                              \
        if (!instance) return;                                                             \
        LIST(BRICKVALE_SUBSCRIBE_HANDLER, M)                                               \
    }
BRICKVALE_INPUT_MAPS(BRICKVALE_DEFINE_SET_CALLBACKS)
#undef BRICKVALE_DEFINE_SET_CALLBACKS
#undef BRICKVALE_SUBSCRIBE_HANDLER
