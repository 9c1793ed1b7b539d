/*
 * Small helpers shared by the engine tests: a runtime that starts in an empty scene and can be
 * stepped by a number of equal frames, and a component that logs its hooks in the order the engine
 * calls them.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Brickvale::Testing {

// A bare runtime with scenes made on the spot, for engine tests that need no game.
class TestRuntime {
public:
    TestRuntime() {
        _runtime.Scenes().Register("Empty", [](Engine::Scene&) {});
        _runtime.Scenes().LoadImmediately("Empty");
    }
    Engine::Runtime& Runtime() { return _runtime; }
    // Asks the runtime each time, so after a scene change it gives the new scene.
    Engine::Scene& Scene() { return _runtime.ActiveScene(); }
    void Frames(int n = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) _runtime.Frame(dt);
    }

private:
    Engine::Runtime _runtime;
};

// Records the hooks it sees as "name:Hook".
class Recorder : public Engine::Component {
public:
    // Only a reference to the log is kept, so the log must outlive the component, including the
    // hooks called on teardown.
    Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Logged before the callback, so entries caused by the callback come after this one.
        Note("Update");
        if (OnUpdate) OnUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void()> OnUpdate;

private:
    void Note(const char* hook) { _log.push_back(_name + ":" + hook); }
    std::vector<std::string>& _log;
    std::string _name;
};

}  // namespace Brickvale::Testing
