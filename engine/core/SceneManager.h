#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class Runtime;

// Progress of a scene load in the background: 0 when asked, 0.9 once built,
// 1 and done when the new scene has replaced the old one.
struct AsyncOperation {
    float Progress = 0.0f;
    bool IsDone = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// Scenes are made by builder functions registered by name. A load replaces the
// active scene at the end of the frame; objects kept across loads stay.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void Register(std::string name, SceneBuilder builder);
    [[nodiscard]] bool Has(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> Names() const;

    // Replaces the active scene at the end of this frame. False for an unknown name.
    bool LoadScene(std::string_view name);
    // Builds the scene at the end of this frame and replaces the active scene
    // with it there: a frame spent showing a scene that is only waiting
    // costs a phone a full frame of drawing.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    Scene& ActiveScene() const { return *_active; }
    Scene& PersistentScene() const { return *_persistent; }
    // Moves a root object (and its children) out of the active scene for good.
    void DontDestroyOnLoad(class GameObject& object);

    // Engine side: run at the end of each frame.
    void ProcessPendingLoads();
    // Engine side: the very first scene, built and activated at once.
    bool LoadImmediately(std::string_view name);
    void UnloadAll();

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    struct AsyncLoad {
        const Entry* entry;
        std::shared_ptr<AsyncOperation> op;
    };
    const Entry* FindEntry(std::string_view name) const;
    std::unique_ptr<Scene> Build(const Entry& entry);
    void Activate(std::unique_ptr<Scene> scene);

    Runtime& _runtime;
    std::vector<Entry> _entries;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    const Entry* _pendingLoad = nullptr;
    std::vector<AsyncLoad> _asyncLoads;
};

}  // namespace Engine
