/*
 * Changes scenes in two steps: Load stores an action and opens the loading scene, then the first
 * Update there runs the action, which creates an object whose routine loads the target in the
 * background. The pending action and the background operation sit in one service on the current
 * runtime, which is how the steps reach each other. With no current runtime, Load and
 * LoaderCallback do nothing and the progress reads 1.
 */
#include "game/state/Loader.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {
// The loader's state lives on the runtime, so each run starts clean.
struct LoaderState : Engine::Service {
    std::function<void()> _onLoaderCallback;
    std::shared_ptr<Engine::AsyncOperation> _loadingAsyncOperation;
};

// Adds the service on first use. Null means that no runtime is current, so callers test the
// result.
LoaderState* State() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime) return nullptr;
    if (auto* state = runtime->Services().Get<LoaderState>()) return state;
    return &runtime->Services().Add<LoaderState>();
}
}  // namespace

std::string_view Loader::NameOf(Scene scene) {
    switch (scene) {
        case Scene::GameScene: return "GameScene";
        case Scene::Loading: return "Loading";
        case Scene::World: return "World";
        case Scene::TutorialScene: return "TutorialScene";
        case Scene::Menu: return "Menu";
        case Scene::WorldPc: return "WorldPc";
        case Scene::WorldPcTest: return "WorldPcTest";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "GameScene";
}

void Loader::Load(Scene scene) {
    LoaderState* state = State();
    if (!state) return;
    // The target is captured by value because the action outlives this call. The active scene is
    // looked up when the action runs, so the object is created in the scene active then.
    state->_onLoaderCallback = [scene] {
        Engine::GameObject& object = Engine::Runtime::Current()->ActiveScene().CreateObject("Loading Game Object");
        object.AddComponent<Brickvale::SceneLoadRunner>().Begin(scene);
    };
    Engine::Runtime::Current()->Scenes().LoadScene(NameOf(Scene::Loading));
}

void Loader::LoaderCallback() {
    LoaderState* state = State();
    if (!state || !state->_onLoaderCallback) return;
    // The slot is emptied before the action runs, so an action that called Load again would keep
    // its new request.
    auto action = std::move(state->_onLoaderCallback);
    state->_onLoaderCallback = nullptr;
    action();
}

float Loader::GetLoadingProgress() {
    LoaderState* state = State();
    if (!state || !state->_loadingAsyncOperation) return 1.0f;
    return state->_loadingAsyncOperation->Progress;
}

namespace Brickvale {

void LoaderCallback::Update() {
    if (!_isFirstUpdate) return;
    _isFirstUpdate = false;
    ::Loader::LoaderCallback();
}

void SceneLoadRunner::Begin(Loader::Scene target) { StartRoutine(LoadInBackground(target)); }

Engine::Routine SceneLoadRunner::LoadInBackground(Loader::Scene target) {
    co_await Engine::NextFrame();
    auto operation = GetRuntime().Scenes().LoadSceneAsync(Loader::NameOf(target));
    // Shared with GetLoadingProgress, which reads Progress from it while this routine waits.
    if (LoaderState* state = State()) state->_loadingAsyncOperation = operation;
    while (!operation->IsDone) co_await Engine::NextFrame();
}

}  // namespace Brickvale
