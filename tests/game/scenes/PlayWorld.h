#pragma once
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/input/InputControllerBase.h"
#include "game/input/UIStackForController.h"
#include "game/player/PlayerManager.h"
#include "game/screens/UIManager.h"
#include "game/state/DataManager.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/support/Harness.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale::Testing {

// The real World scene as a returning player finds it, played until the
// body stands on the ground and the play screen is on top.
class PlayWorld {
public:
    explicit PlayWorld(const std::filesystem::path& dataDir, bool touch = false, int width = 1280, int height = 720) {
        HarnessOptions options;
        options.DataDir = dataDir;
        options.Touch = touch;
        options.Width = width;
        options.Height = height;
        options.Seed = 7;
        Game = std::make_unique<Harness>("World", options);
        Player = Game->Scene().FindObjectOfType<PlayerManager>(true);
        UI = Game->Scene().FindObjectOfType<UIManager>(true);
        if (!Player || !UI) throw std::runtime_error("the world has no player or no screens");
        Input = Player->_inputController;
        Ready = Game->RunUntil(
            [this] {
                return Player->Enabled() && Player->OnGround() && !UI->Stack().empty() &&
                       dynamic_cast<UIStackForController*>(UI->Top()) != nullptr;
            },
            2400);
        Game->Frames(4);
    }

    // Blocks to place and no first-time flags, in a fresh folder.
    static void SeedReturningPlayer(const std::filesystem::path& dataDir) {
        UserData seeded;
        seeded.NameUser = "Builder";
        seeded.FirstTimePlayGame = false;
        seeded.FirstTimeClickBuildingShop = false;
        seeded.Level = 1;
        for (int id = 0; id < 12; ++id) seeded.ItemDatas.push_back({id, "", 300});
        SeedPlayerRecord(dataDir, seeded);
    }

    Voxel::VoxelWorld& World() const { return *Player->World(); }
    // Where the body stands in the world's own coordinates (origin shifts undone).
    glm::dvec3 WorldPosition() const { return World().ToWorld(glm::dvec3(Player->GetTransform().Position())); }
    float Height() const { return Player->GetTransform().Position().y; }
    // The middle of a named widget in window pixels (origin top left).
    glm::vec2 CentreOf(std::string_view name) const {
        Engine::GameObject* object = Game->Scene().Find(name);
        if (!object) throw std::runtime_error("no widget " + std::string(name));
        auto* rect = object->GetComponent<Engine::RectTransform>();
        auto* canvas = object->GetComponentInParent<Engine::Canvas>();
        if (!rect || !canvas) throw std::runtime_error("no rect for " + std::string(name));
        const Engine::Rect2D bounds = rect->WindowBounds(*canvas);
        return (bounds.Min + bounds.Max()) * 0.5f;
    }

    std::unique_ptr<Harness> Game;
    PlayerManager* Player = nullptr;
    UIManager* UI = nullptr;
    InputControllerBase* Input = nullptr;
    bool Ready = false;
};

// The smallest signed difference of two angles in degrees.
inline float AngleBetween(float a, float b) {
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return d < -180.0f ? d + 360.0f : d;
}

}  // namespace Brickvale::Testing
