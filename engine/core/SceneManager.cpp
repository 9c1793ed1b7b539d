/*
 * Keeps scene builders by name and replaces the active scene with a newly built one. LoadScene()
 * and LoadSceneAsync() only record a request; ProcessPendingLoads() builds and activates it later,
 * so the code that asked can finish in the scene it belongs to. A second scene holds objects that
 * outlive such swaps.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

SceneManager::SceneManager(Runtime& runtime)
    : _runtime(runtime),
      _active(std::make_unique<Scene>(runtime, "")),
      _persistent(std::make_unique<Scene>(runtime, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
    for (auto& e : _entries) {
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    }
    _entries.push_back({std::move(name), std::move(builder)});
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
    for (const auto& e : _entries) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

bool SceneManager::Has(std::string_view name) const { return FindEntry(name) != nullptr; }

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> names;
    for (const auto& e : _entries) names.push_back(e.name);
    return names;
}

bool SceneManager::LoadScene(std::string_view name) {
    const Entry* entry = FindEntry(name);
    if (!entry) {
        Log::error("Scene '{}' is not registered", name);
        return false;
    }
    // A second LoadScene() before the swap overwrites the first, so the last request wins.
    _pendingLoad = entry;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    const Entry* entry = FindEntry(name);
    if (!entry) {
        Log::error("Scene '{}' is not registered", name);
        // Comes back already done, so a caller that waits on IsDone does not wait forever.
        op->Progress = 1.0f;
        op->IsDone = true;
        return op;
    }
    _asyncLoads.push_back({entry, op});
    return op;
}

std::unique_ptr<Scene> SceneManager::Build(const Entry& entry) {
    // Built unactivated: its components wake only in Activate(), once the old scene is torn down.
    auto scene = std::make_unique<Scene>(_runtime, entry.name, false);
    if (entry.builder) entry.builder(*scene);
    return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    // The old scene goes first, so its hooks see the world they knew.
    _active->DestroyAll();
    // Has to be in place before Activate(): an Awake that asks a Singleton for its Instance()
    // looks in the active scene.
    _active = std::move(scene);
    _active->Activate();
    _runtime.SceneActivated.Invoke(*_active);
}

bool SceneManager::LoadImmediately(std::string_view name) {
    const Entry* entry = FindEntry(name);
    if (!entry) return false;
    Activate(Build(*entry));
    return true;
}

void SceneManager::ProcessPendingLoads() {
    if (_pendingLoad) {
        const Entry* entry = _pendingLoad;
        // Cleared before the swap, so a load requested by a hook during it is kept for the next
        // call.
        _pendingLoad = nullptr;
        _asyncLoads.clear();  // a direct load wins over loads in progress
        Activate(Build(*entry));
        return;
    }
    if (_asyncLoads.empty()) return;
    // One load per call, oldest first.
    AsyncLoad load = std::move(_asyncLoads.front());
    _asyncLoads.erase(_asyncLoads.begin());
    auto staged = Build(*load.entry);
    Activate(std::move(staged));
    load.op->Progress = 1.0f;
    load.op->IsDone = true;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    Scene& from = object.GetScene();
    if (&from == _persistent.get()) return;
    _persistent->AdoptTree(from.ReleaseTree(object));
}

void SceneManager::UnloadAll() {
    _asyncLoads.clear();
    _pendingLoad = nullptr;
    // The persistent scene goes second, so hooks of the active one can still reach the kept
    // objects.
    _active->DestroyAll();
    _persistent->DestroyAll();
}

}  // namespace Engine
