#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"

namespace Engine {
struct AsyncOperation;
}

// Changes scenes through the small loading scene.
class Loader {
public:
    enum class Scene { GameScene = 0, Loading = 1, World = 2, TutorialScene = 3, Menu = 4, WorldPc = 5, WorldPcTest = 6 };

    static std::string_view NameOf(Scene scene);

    // Goes to `scene` through the loading scene. A second call before the
    // loading scene's first frame replaces the target.
    static void Load(Scene scene);
    // Runs the pending action once, then clears it.
    static void LoaderCallback();
    // Progress (0 to 1) of the background load, or 1 when none runs.
    static float GetLoadingProgress();
};

namespace Brickvale {

// On the loading scene: runs the loader's pending action on its first frame.
class LoaderCallback : public Engine::Component {
public:
    void Update() override;
    [[nodiscard]] bool IsFirstUpdate() const { return _isFirstUpdate; }

private:
    bool _isFirstUpdate = true;
};

// On the "Loading Game Object": loads the target scene in the background.
class SceneLoadRunner : public Engine::Component {
public:
    void Begin(Loader::Scene target);

private:
    Engine::Routine LoadInBackground(Loader::Scene target);
};

}  // namespace Brickvale
