#pragma once
#include <functional>
#include <memory>

#include "game/state/DataManager.h"
#include "tests/support/Harness.h"

namespace Brickvale::Testing {

// What a test scene's data manager is given, as a designer would set it.
struct StateSceneSetup {
    std::shared_ptr<const ItemFactory> Items;
    std::shared_ptr<const BuildingFactory> Buildings;
    std::shared_ptr<const LevelData> Levels;
    bool DontInit = false;
    // Builds the screens the data manager shows, before it is created; it
    // shows none when left unset.
    std::function<DataManagerScreens*(Engine::Scene&)> Screens;
};

// Loads a scene "StateTest" holding a data manager (and the screens the setup
// builds), and steps into it.
inline void LoadStateScene(Harness& game, const StateSceneSetup& setup) {
    game.Runtime().Scenes().Register("StateTest", [setup](Engine::Scene& scene) {
        DataManagerScreens* screens = setup.Screens ? setup.Screens(scene) : nullptr;
        auto& data = scene.CreateObject("DataManager").AddComponent<DataManager>();
        data.SetCatalogues(setup.Items, setup.Buildings, setup.Levels);
        data.SetScreens(screens);
        data.SetDontInit(setup.DontInit);
    });
    game.Runtime().Scenes().LoadScene("StateTest");
    game.Frames(1);
}

}  // namespace Brickvale::Testing
