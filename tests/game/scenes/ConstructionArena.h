#pragma once
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/building/AutoBuilding.h"
#include "game/building/BuildingChoice.h"
#include "game/building/ConstructionRecord.h"
#include "game/building/DefaultBuildingChoice.h"
#include "game/services/SoundManager.h"
#include "game/state/DataManager.h"
#include "tests/game/player/PlayerWorldArena.h"

namespace Brickvale::Testing {

// The World scene's arena with the construction: the smallest unlocked
// building, chosen here in place of the shop, placed on the stone floor ahead.
class ConstructionArena : public PlayerWorldArena {
protected:
    void SetUp() override {
        PlayerWorldArena::SetUp();
        if (HasFatalFailure()) return;
        Data = DataManager::Instance();
        Builder = Player->_autoBuilding;
        ASSERT_NE(Builder, nullptr);
        auto& choice = Game().Scene().CreateObject("BuildingChoice").AddComponent<DefaultBuildingChoice>();
        Player->SetBuildingChoice(&choice.Choice);
        ASSERT_TRUE(Game().RunUntil([&] { return Player->GetBuildingChoice()->GetModelDefinition() != nullptr; }));
        Model = Player->GetBuildingChoice()->GetModelDefinition();
        // Floor cell four ahead of the body: its centre is the target.
        Target = glm::dvec3(Origin + glm::ivec3(0, -1, 4)) + 0.5;
    }

    void EnterPreviewAt(glm::dvec3 target) {
        Player->EnterBuildingPreview();
        ASSERT_TRUE(Player->InModelBuildPreview());
        Player->_modelBuildPreviewPosition = target;
        Player->ModelBuildPreviewUpdate(false);
        Game().Frames(2);
    }
    // Places the chosen building at the target; true when placed.
    bool Place(glm::dvec3 target) {
        EnterPreviewAt(target);
        const bool placed = Player->StartBuildingModel();
        Game().Frames(2);
        return placed;
    }
    AutoBuildingSaving& Record(int index = 0) { return Data->GetAutoBuildingSaving(index); }
    const Voxel::VoxelType& AtCell(glm::ivec3 cell) { return World().TypeOf(World().GetCell(cell)); }
    glm::ivec3 CellOfBit(int bit, int record = 0) { return WorldCellOfBit(Record(record), *Model, bit); }
    int Stock(const std::string& name) {
        for (const ItemData& item : Data->UserData.ListItemDatas)
            if (item.Name == name) return item.Amount;
        return -1;
    }
    // Fills by the highlight until the building is finished or nothing is left to tap.
    int FillAllByHighlight(int maxTaps = 400) {
        int taps = 0;
        while (taps < maxTaps && !IsFinished(Record())) {
            if (!Game().RunUntil([&] { return !Builder->IsProcessing() && Builder->QueuedCells() == 0; }, 120)) break;
            Player->DoTapHighlightBlock();
            ++taps;
            Game().Frames(1);
        }
        return taps;
    }
    std::string LastToast() { return Game().Runtime().Services().Get<Engine::Platform>()->LastToast(); }

    DataManager* Data = nullptr;
    AutoBuilding* Builder = nullptr;
    const ModelDefinition* Model = nullptr;
    glm::dvec3 Target{0.0};
};

}  // namespace Brickvale::Testing
