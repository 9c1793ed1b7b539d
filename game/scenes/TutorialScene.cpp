#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneGameState.h"
#include "game/screens/UIStyle.h"
#include "game/tutorial/TutorialSystem.h"

namespace Brickvale::Scenes {

void BuildTutorialScene(Engine::Scene& scene) {
    scene.CreateObject("TutorialScene Label");
    // The tutorial spends stock and pays its gold into the record the world
    // saved; the world's start-up work (rating, guide, constructions) waits for the world.
    GameStateOptions options;
    options.DontInit = true;
    const GameStateObjects state = AddGameState(scene, options);

    // Its way out, top right under the balances, above every screen of the canvas.
    Engine::GameObject& exits = UIStyle::CreateCanvas(scene, "TutorialCanvas", 10);
    Engine::Button& skip = UIStyle::CreateButton(scene, "_skipTutorial", exits, "跳过", {220.0f, 96.0f},
                                                 UIStyle::Colors::Confirm);
    auto* rect = skip.GetGameObject().GetComponent<Engine::RectTransform>();
    rect->AnchorMin = rect->AnchorMax = rect->Pivot = {1.0f, 1.0f};
    rect->AnchoredPosition = {-48.0f, -150.0f};

    auto& tutorial = scene.CreateObject("TutorialSystem").AddComponent<TutorialSystem>();
    tutorial._skipTutorial = &skip;
    (void)state;
}

}  // namespace Brickvale::Scenes
