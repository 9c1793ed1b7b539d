/*
 * Drives the construction rules directly through the player object: preview, placement, payment,
 * filling, automatic completion and removal. Placing a building creates a record whose bits start
 * in BitIndexRemaining, move to BitWaiting when their outline is shown, and leave it when a block
 * is put in. The tests change stock, coins, record lists or the highlight's position to reach a
 * case, then check the record, the voxels in the world and the player's balances. Since the
 * auto-builder answers over several frames, tests that depend on its lists wait until it is idle.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/building/PreviewGeometry.h"
#include "game/ui/RunOutBlock.h"
#include "game/screens/UIManager.h"
#include "game/ui/NotEnoughCoin.h"
#include "tests/game/scenes/ConstructionArena.h"

namespace Brickvale {
namespace {
using Testing::ConstructionArena;

class Construction : public ConstructionArena {};

TEST_F(Construction, PlacingRecordsTheBuildingShowsTwoOutlineBitsAndTakesTheFreeCopy) {
    const float gold = Data->GetCoin(TypeCoin::Gold);
    const int id = Player->GetBuildingChoice()->GetCurrentBuilding();
    const int freeBefore = Data->GetListBuildingUnlocksByCondition(id).front().AmountFreeRemaining;
    // Without a free copy the placement would take the price, and the check on unchanged gold
    // would test nothing.
    ASSERT_GT(freeBefore, 0);
    ASSERT_TRUE(Place(Target));
    EXPECT_FALSE(Player->InModelBuildPreview());
    EXPECT_EQ(Player->CurrentAction(), CurrentAction::Build);
    ASSERT_EQ(Data->GetAmountElementBuildingSaving(), 1);
    EXPECT_EQ(Record().BitWaiting, (std::vector<int>{0, 1}));
    // The two shown bits have left this list, so together the lists still hold every bit of the
    // model once.
    EXPECT_EQ(Record().BitIndexRemaining.size(), Model->Bits.size() - 2);
    // The expected corner is computed from the same target with no rotation, which ties the saved
    // position to the preview's geometry.
    const glm::ivec3 o = PlacementOrigin(Target, {Model->SizeX, Model->SizeY, Model->SizeZ}, Model->OffsetY, 0);
    EXPECT_EQ(glm::ivec3(Record().x, Record().y, Record().z), o);
    EXPECT_TRUE(AtCell(CellOfBit(0)).ForAutoBuilding);
    EXPECT_TRUE(AtCell(CellOfBit(1)).ForAutoBuilding);
    EXPECT_TRUE(Player->_highlightAutoBuilding->ActiveSelf());
    EXPECT_EQ(Data->GetCoin(TypeCoin::Gold), gold) << "a free copy costs nothing";
    const Building counters = Data->GetListBuildingUnlocksByCondition(id).front();
    EXPECT_EQ(counters.AmountFreeRemaining, freeBefore - 1);
    EXPECT_EQ(counters.AmountHadBuilding, 1);
}

TEST_F(Construction, WithoutAFreeCopyPlacingTakesThePriceAndWithoutTheMoneyNothingIsPlaced) {
    const int id = Player->GetBuildingChoice()->GetCurrentBuilding();
    const BuildingData& building = Data->Buildings().BuildingDatas.at(static_cast<std::size_t>(id));
    for (Building& b : Data->GetBuildingUnlocks())
        if (b.Id == id) b.AmountFreeRemaining = 0;
    // Empties the purse, so the first attempt has neither a free copy nor money to pay with.
    Data->TakeCoin(static_cast<int>(Data->GetCoin(TypeCoin::Gold)), TypeCoin::Gold);
    EXPECT_FALSE(Place(Target));
    EXPECT_EQ(Data->GetAmountElementBuildingSaving(), 0);
    EXPECT_TRUE(Player->InModelBuildPreview());
    // The extra 7 shows that exactly the price is taken, and not the whole balance.
    Data->AddCoin(building.Price + 7, TypeCoin::Gold);
    // Called directly, without Place, because the refused attempt has left the preview on with its
    // target.
    ASSERT_TRUE(Player->StartBuildingModel());
    EXPECT_EQ(Data->GetCoin(TypeCoin::Gold), 7.0f);
    EXPECT_EQ(Data->GetAmountElementBuildingSaving(), 1);
}

TEST_F(Construction, FourTurnsComeBackToTheStartAndATurnMovesTheOrigin) {
    EnterPreviewAt(Target);
    const glm::ivec3 start = Player->PreviewOrigin();
    Player->RotateBuildingPreview();
    EXPECT_EQ(Player->_buildRotationDegrees, 90);
    // The target stays where it is while the model turns around it, so the origin has to be worked
    // out anew for each angle.
    EXPECT_EQ(Player->PreviewOrigin(), PlacementOrigin(Target, {Model->SizeX, Model->SizeY, Model->SizeZ}, Model->OffsetY, 90));
    EXPECT_EQ(World().Outline().rotationDegrees, 90.0f);
    // Three more turns make 4 times 90, or 360 degrees, which has to wrap to 0 rather than go on
    // counting.
    for (int i = 0; i < 3; ++i) Player->RotateBuildingPreview();
    EXPECT_EQ(Player->_buildRotationDegrees, 0);
    EXPECT_EQ(Player->PreviewOrigin(), start);
    EXPECT_TRUE(Player->ModelPreviewCancel());
    EXPECT_FALSE(World().Outline().visible);
    EXPECT_FALSE(Player->ModelPreviewCancel()) << "already off";
}

TEST_F(Construction, PlaceAndFinishWithTooLittleGoldChangesNothingAndOpensTheShortfall) {
    Data->TakeCoin(static_cast<int>(Data->GetCoin(TypeCoin::Gold)), TypeCoin::Gold);
    // One gold short of the price, the closest case that must still be refused.
    Data->AddCoin(Player->FinishAtOncePrice() - 1, TypeCoin::Gold);
    const float gold = Data->GetCoin(TypeCoin::Gold);
    EnterPreviewAt(Target);
    Player->PlaceAndFinishBuildingPreview();
    EXPECT_EQ(Data->GetAmountElementBuildingSaving(), 0);
    EXPECT_EQ(Data->GetCoin(TypeCoin::Gold), gold);
    EXPECT_TRUE(Player->InModelBuildPreview());
    auto* shortfall = Game().Scene().FindObjectOfType<NotEnoughCoin>(true);
    ASSERT_NE(shortfall, nullptr);
    EXPECT_EQ(Player->_uiManager->Top(), shortfall);
    EXPECT_EQ(shortfall->TypeCoin(), TypeCoin::Gold);
}

TEST_F(Construction, ATargetBehindTheCameraIsRefused) {
    EnterPreviewAt(Target);
    Engine::Camera* camera = Player->_camera->GetComponent<Engine::Camera>();
    const glm::vec3 eye = Player->_camera->GetTransform().Position();
    // Six units against the view direction puts the target behind the eye.
    const glm::vec3 behind = eye - Player->_camera->GetTransform().Forward() * 6.0f;
    Player->_modelBuildPreviewPosition = glm::dvec3(behind);
    // Makes sure of the setup: a depth of zero or less means the point is not in front of the
    // camera, so the refusal below has the intended cause.
    ASSERT_LE(camera->WorldToViewportPoint(behind).z, 0.0f);
    EXPECT_FALSE(Player->StartBuildingModel());
    EXPECT_EQ(Data->GetAmountElementBuildingSaving(), 0);
    EXPECT_TRUE(Player->InModelBuildPreview());
}

TEST_F(Construction, FillingEveryBitByTapsCompletesTheBuildingAndPaysOnce) {
    ASSERT_TRUE(Place(Target));
    const int id = Record().Id;
    const BuildingData& building = Data->Buildings().BuildingDatas.at(static_cast<std::size_t>(id));
    // Balances, level and experience are noted after the placement, so the differences at the end
    // come from filling and completing alone.
    const float gold = Data->GetCoin(TypeCoin::Gold);
    const float gem = Data->GetCoin(TypeCoin::Gem);
    const int level = Data->GetLevelPlayer();
    const int exp = Data->UserData.Exp;
    int completed = 0;
    Player->EventOnCompleteBuilding.AddListener([&] { ++completed; });
    int doBuild = 0;
    Player->EventOnDoBuild.AddListener([&] { ++doBuild; });
    const int taps = FillAllByHighlight();
    ASSERT_TRUE(IsFinished(Record())) << "after " << taps << " taps";
    // The event has to come once per bit; a tap that fills nothing must not raise it.
    EXPECT_EQ(doBuild, static_cast<int>(Model->Bits.size()));
    for (int bit = 0; bit < static_cast<int>(Model->Bits.size()); ++bit) {
        const std::string& outline = Model->Bits[static_cast<std::size_t>(bit)].VoxelType;
        // The model names the outline type, which is the real block's name with " Trans" added: a
        // cell holding "Stone" belongs to a bit of type "Stone Trans".
        EXPECT_EQ(AtCell(CellOfBit(bit)).Name + " Trans", outline) << bit;
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Data->GetCoin(TypeCoin::Gold), gold + static_cast<float>(building.GoldReward));
    EXPECT_EQ(Data->GetCoin(TypeCoin::Gem), gem + static_cast<float>(building.GemReward));
    // Experience is a plain sum only while the level stays the same, since reaching a level
    // subtracts the points it needed.
    if (Data->GetLevelPlayer() == level) {
        EXPECT_EQ(Data->UserData.Exp, exp + building.ExpReward);
    } else {
        EXPECT_GT(Data->GetLevelPlayer(), level) << "the reward's experience reached a level";
    }
    // With no bit left to fill there is nothing to mark, so the highlight must be off.
    EXPECT_FALSE(Player->_highlightAutoBuilding->ActiveSelf());
    EXPECT_EQ(Data->GetBuilding(static_cast<float>(CellOfBit(0).x), static_cast<float>(CellOfBit(0).y),
                                static_cast<float>(CellOfBit(0).z)),
              0)
        << "a finished building still counts for overlap and removal";
    Player->BeginBuilding(0);  // already finished: nothing runs, nothing is paid
    // A second of game time would let a completion started by mistake run and pay again.
    Game().Seconds(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Data->GetCoin(TypeCoin::Gold), gold + static_cast<float>(building.GoldReward));
}

TEST_F(Construction, AutomaticCompletionOverAHalfFilledBuildingPlacesRealBlocksTakesNoStockAndPaysOnce) {
    ASSERT_TRUE(Place(Target));
    // Six taps leave a mix of real blocks, shown outlines and unshown bits, so the automatic
    // completion has to cope with all three.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Game().RunUntil([&] { return !Builder->IsProcessing() && Builder->QueuedCells() == 0; }, 120));
        Player->DoTapHighlightBlock();
        Game().Frames(1);
    }
    const BuildingData& building = Data->Buildings().BuildingDatas.at(static_cast<std::size_t>(Record().Id));
    std::vector<int> stock;
    // The stock is noted after the taps, because filling by hand does use up blocks.
    for (const ItemData& item : Data->UserData.ListItemDatas) stock.push_back(item.Amount);
    const float gold = Data->GetCoin(TypeCoin::Gold);
    int completed = 0;
    Player->EventOnCompleteBuilding.AddListener([&] { ++completed; });
    Player->BeginBuilding(0);
    Player->BeginBuilding(0);  // already running: ignored
    EXPECT_TRUE(Record().HasActiveAutoBuilding);
    // The second call must not start another run on the same record, or the reward could be paid
    // twice.
    EXPECT_EQ(Player->RunningCompletions(), 1);
    // The completion works over many frames, so the test waits for the record's flag instead of
    // checking right after the call.
    ASSERT_TRUE(Game().RunUntil([&] { return Record().HasCompleteAutoBuilding; }, 60 * 8));
    Game().Frames(2);
    // No cell of the model may still hold an outline, whether its bit was tapped, shown or unshown
    // before.
    for (int bit = 0; bit < static_cast<int>(Model->Bits.size()); ++bit)
        EXPECT_FALSE(AtCell(CellOfBit(bit)).ForAutoBuilding) << bit;
    std::vector<int> after;
    for (const ItemData& item : Data->UserData.ListItemDatas) after.push_back(item.Amount);
    EXPECT_EQ(after, stock) << "automatic completion takes no blocks";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Data->GetCoin(TypeCoin::Gold), gold + static_cast<float>(building.GoldReward));
    EXPECT_EQ(SoundManager::Instance()->PlayCount(2), 1);
}

TEST_F(Construction, RemovingTheLastRecordLeavesNoneAndGivesTheFreePlacementBack) {
    ASSERT_TRUE(Place(Target));
    const int id = Record().Id;
    // Read after the placement, so one building is counted and one free copy is already used; the
    // removal has to undo both.
    const Building before = Data->GetListBuildingUnlocksByCondition(id).front();
    // The cell is worked out from the record, so it has to be noted before the record goes.
    const glm::ivec3 first = CellOfBit(0);
    Player->BeginRemoveBuilding(0);
    ASSERT_TRUE(Game().RunUntil([&] { return Data->GetAmountElementBuildingSaving() == 0; }, 60 * 4));
    EXPECT_EQ(AtCell(first).Name, "Empty");
    const Building after = Data->GetListBuildingUnlocksByCondition(id).front();
    EXPECT_EQ(after.AmountHadBuilding, before.AmountHadBuilding - 1);
    EXPECT_EQ(after.AmountFreeRemaining, before.AmountFreeRemaining + 1);
    // An index of -1 means that no building is current; keeping 0 would point at a record that no
    // longer exists.
    EXPECT_EQ(Player->CurrentBuilding, -1);
}

TEST_F(Construction, RemovingAnEarlierRecordKeepsTheCurrentBuildingOnItsOwnRecord) {
    // Two free copies of each building let both placements succeed whatever gold the player has.
    for (Building& b : Data->GetBuildingUnlocks()) b.AmountFreeRemaining = 2;
    ASSERT_TRUE(Place(Target));
    // The second building goes four cells plus the model's own length further along z. Only if
    // that spot is refused is the place beside it along x tried.
    ASSERT_TRUE(Place(Target + glm::dvec3(-0.0, 0.0, 4.0 + Model->SizeZ)) || Place(Target + glm::dvec3(4.0 + Model->SizeX, 0, 0)));
    ASSERT_EQ(Data->GetAmountElementBuildingSaving(), 2);
    ASSERT_EQ(Player->CurrentBuilding, 1);
    // The position identifies the second building, because its index changes when the first record
    // is removed.
    const glm::vec3 second{Record(1).x, Record(1).y, Record(1).z};
    Player->BeginRemoveBuilding(0);
    ASSERT_TRUE(Game().RunUntil([&] { return Data->GetAmountElementBuildingSaving() == 1; }, 60 * 4));
    // The list closes up, so the building at index 1 is now at 0, and the current index has to
    // move down with it.
    EXPECT_EQ(Player->CurrentBuilding, 0);
    EXPECT_EQ(glm::vec3(Record(0).x, Record(0).y, Record(0).z), second);
}

TEST_F(Construction, ThreeWaitingBitsQueueARefillAndFourDoNot) {
    ASSERT_TRUE(Place(Target));
    // The builder must be idle before the lists are rewritten, or a late result could add bits to
    // them.
    ASSERT_TRUE(Game().RunUntil([&] { return !Builder->IsProcessing(); }, 120));
    struct Case {
        std::vector<int> waiting;
        std::size_t queued;
    };
    // The count is the one before the tap: three waiting bits drop to two and queue one cell, four
    // drop to three and queue none.
    for (const Case& c : {Case{{2, 3, 4}, 1u}, Case{{5, 6, 7, 8}, 0u}}) {
        SCOPED_TRACE(c.waiting.size());
        Record().BitWaiting.clear();
        Player->PushToBitWaiting(c.waiting, 0);
        for (int b : c.waiting) {
            // Takes the bits out of the unshown list, so that none is in both. Bits already
            // revealed in the first case are simply not found.
            auto& remaining = Record().BitIndexRemaining;
            remaining.erase(std::remove(remaining.begin(), remaining.end(), b), remaining.end());
        }
        Player->CurrentBuilding = 0;
        // The tap works on the cell under the highlight, so the cube is put on the middle of the
        // first waiting bit.
        Player->_highlightAutoBuilding->GetTransform().SetPosition(glm::vec3(CellOfBit(c.waiting.front())) + 0.5f);
        Game().Frames(1);
        // The queue has to be empty here, so that the count after the tap comes from this tap
        // alone.
        ASSERT_EQ(Builder->QueuedCells(), 0u);
        Player->DoTapHighlightBlock();
        EXPECT_EQ(Record().BitWaiting.size(), c.waiting.size() - 1);
        EXPECT_EQ(Builder->QueuedCells(), c.queued);
        // Drains the request before the next case rewrites the same record.
        ASSERT_TRUE(Game().RunUntil([&] { return !Builder->IsProcessing() && Builder->QueuedCells() == 0; }, 120));
    }
}

TEST_F(Construction, UsingTheLastBlockOfATypeAsksForMoreBlocks) {
    ASSERT_TRUE(Place(Target));
    const Voxel::VoxelType& outline = AtCell(CellOfBit(0));
    // The outline type points to its real block by index; the name of that block is what the
    // player's stock is kept under.
    const std::string block = World().Types().Get(outline.ReplacementType).Name;
    for (ItemData& item : Data->UserData.ListItemDatas)
        if (item.Name == block) item.Amount = 1;
    Player->DoTapHighlightBlock();
    // Zero is a real count here, as Stock gives -1 for a name that is not in the list.
    EXPECT_EQ(Stock(block), 0);
    EXPECT_EQ(AtCell(CellOfBit(0)).Name, block);
    auto* runOut = Game().Scene().FindObjectOfType<RunOutBlock>(true);
    ASSERT_NE(runOut, nullptr);
    Game().Frames(2);
    EXPECT_EQ(Game().Scene().FindObjectOfType<UIManager>(true)->Top(), runOut);
    Player->DoTapHighlightBlock();  // none left: nothing changes
    EXPECT_TRUE(AtCell(CellOfBit(1)).ForAutoBuilding || World().Types().Get(AtCell(CellOfBit(1)).Index).Name != block);
}

TEST_F(Construction, AHighlightFarFromTheCameraIsMissedEvenUnderTheFinger) {
    ASSERT_TRUE(Place(Target));
    Game().Frames(2);
    Engine::Camera* camera = Player->_camera->GetComponent<Engine::Camera>();
    const Engine::Transform& eye = Player->_camera->GetTransform();
    struct Case {
        float depth;
        bool reaches;
    };
    // Both points lie straight ahead of the camera and differ only in depth, so a miss can only
    // come from the distance.
    for (const Case c : {Case{5.0f, true}, Case{120.0f, false}}) {
        SCOPED_TRACE(c.depth);
        const glm::vec3 at = eye.Position() + eye.Forward() * c.depth;
        Player->_highlightAutoBuilding->GetTransform().SetPosition(at);
        glm::vec3 s = camera->WorldToScreenPoint(at);
        // The tap counts y from the opposite edge of the screen: with a height of 720, a y of 500
        // becomes 220.
        const glm::vec2 tap(s.x, static_cast<float>(Game().Runtime().Screen().Height) - s.y);
        EXPECT_EQ(Player->TapReachesHighlight(tap), c.reaches);
    }
}

}  // namespace
}  // namespace Brickvale
