#pragma once
#include <memory>

#include "game/state/DataManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/Harness.h"

namespace Brickvale::Testing {

// What a test scene's data manager is given, as a designer would set it.
struct StateSceneSetup {
    std::shared_ptr<const ItemFactory> Items;
    std::shared_ptr<const BuildingFactory> Buildings;
    std::shared_ptr<const LevelData> Levels;
    bool DontInit = false;
    bool WithRatingAndGuide = true;
};

// Loads a scene "StateTest" holding a screen stack (home, rating, guide) and a
// data manager, and steps into it.
inline void LoadStateScene(Harness& game, const StateSceneSetup& setup) {
    game.Runtime().Scenes().Register("StateTest", [setup](Engine::Scene& scene) {
        auto& canvas = scene.CreateObject("Canvas");
        auto& ui = canvas.AddComponent<UIManager>();
        DataManagerScreens screens;
        screens.UIManager = &ui;
        const char* names[] = {"Home", "RatingPanel", "Guild"};
        for (const char* name : names) {
            auto& object = scene.CreateObject(name, &canvas);
            object.SetActive(false);
            ui._prefabUIStack.push_back(&object.AddComponent<UIStack>());
        }
        if (setup.WithRatingAndGuide) {
            screens.RatingPanel = ui._prefabUIStack[1];
            screens.GuidePanel = ui._prefabUIStack[2];
        }
        auto& data = scene.CreateObject("DataManager").AddComponent<DataManager>();
        data.SetCatalogues(setup.Items, setup.Buildings, setup.Levels);
        data.SetScreens(screens);
        data.SetDontInit(setup.DontInit);
    });
    game.Runtime().Scenes().LoadScene("StateTest");
    game.Frames(1);
}

}  // namespace Brickvale::Testing
