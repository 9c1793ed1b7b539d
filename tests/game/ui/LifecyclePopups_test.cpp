/*
 * Tests the popups around a building's life: paying to finish it, the reward screen when it is
 * complete, and taking it down. Each test places a building record in the player data, hands its
 * index to the popup, pushes the popup onto the screen stack and presses its buttons. Where
 * construction is involved, a ConstructionCalls object takes the place of the player manager and
 * notes the record indexes it is asked to begin or remove, so no real building is needed. Results
 * are read from the coins, the top of the stack and the analytics events.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/ui/Text.h"
#include "game/services/RemoteConfigControl.h"
#include "game/ui/CompleteBuilding.h"
#include "game/ui/FinishBuilding.h"
#include "game/ui/NotEnoughCoin.h"
#include "game/ui/RemoveBuilding.h"
#include "tests/game/ui/PopupWorld.h"

namespace Brickvale {
namespace {
using Testing::ConstructionCalls;
using Testing::Param;
using Testing::PopupWorld;

// A placed building record with that many voxels not started and waiting.
int PlaceRecord(DataManager& data, int remaining, int waiting, bool boughtOut = false) {
    AutoBuildingSaving record;
    record.Id = 0;
    record.BitIndexRemaining.resize(static_cast<std::size_t>(remaining));
    // The waiting list gets the same filler number throughout, while the remaining list counts up
    // from 0; the finish price depends on how many entries there are in both lists together.
    std::iota(record.BitIndexRemaining.begin(), record.BitIndexRemaining.end(), 0);
    record.BitWaiting.assign(static_cast<std::size_t>(waiting), 99);
    record.HasActiveAutoBuilding = boughtOut;
    data.UserData.ListAutoBuildingSavings.push_back(record);
    // The new record is the last one, so its index is the count minus one. The popups take this
    // index, not the record's Id, which is 0 for every record made here.
    return data.GetAmountElementBuildingSaving() - 1;
}

struct FinishCase {
    const char* label;
    int remaining, waiting;
    float gold;
    int price;
    bool finishes;
};

class FinishBuildingPrice : public ::testing::TestWithParam<FinishCase> {};

// The price is shown before anything is paid, and the Yes press decides: with enough gold the
// construction begins and the price is taken, otherwise the balance stays whole and the shortfall
// popup opens on top.
TEST_P(FinishBuildingPrice, TenGoldPerMissingVoxelAndNothingChargedWhenShort) {
    const FinishCase& c = GetParam();
    PopupWorld world(c.gold);
    ConstructionCalls construction;
    auto& finish = world.Screen<FinishBuilding>();
    // The construction object lives on the test's stack and is only pointed to, so it must outlive
    // every press made through the popup.
    finish._playerManager = &construction;
    const int record = PlaceRecord(*world.Data, c.remaining, c.waiting);

    finish.SetBuilding(record);
    world.Push(finish);
    EXPECT_EQ(finish.AmountCoin(), c.price);
    EXPECT_EQ(finish._text->GetText(), "你想花费 " + std::to_string(c.price) + " 硬币完成建造?");
    const int clicks = world.Clicks();
    world.Press(finish._yes);
    EXPECT_EQ(world.Clicks(), clicks + 1);
    if (c.finishes) {
        EXPECT_EQ(construction.Begun, std::vector<int>{record});
        EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), c.gold - static_cast<float>(c.price));
        EXPECT_EQ(world.UI->Top()->ID(), 0) << "closed";
    } else {
        EXPECT_TRUE(construction.Begun.empty());
        EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), c.gold);
        auto& shortfall = world.Screen<NotEnoughCoin>();
        EXPECT_EQ(world.UI->Top(), &shortfall);
        // The entry just below the top must be the finish popup, so closing the shortfall popup
        // can lead back to it.
        EXPECT_EQ(world.UI->Stack().at(world.UI->Stack().size() - 2), &finish) << "the finish popup stays beneath";
        EXPECT_EQ(shortfall.TypeCoin(), TypeCoin::Gold);
        EXPECT_EQ(shortfall.OpenFrom(), Analytics::FROM::_complete_building);
    }
}

// Remaining and waiting voxels both count: (37 + 3) * 10 = 400, so 399 gold is one short and 400
// just enough. With nothing left the price is 0 and an empty purse can still finish.
INSTANTIATE_TEST_SUITE_P(Prices, FinishBuildingPrice,
                         ::testing::Values(FinishCase{"short", 37, 3, 399.0f, 400, false},
                                           FinishCase{"exact", 37, 3, 400.0f, 400, true},
                                           FinishCase{"nothing_left", 0, 0, 0.0f, 0, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The player has 1000 gold and the price would be 5 * 10 = 50, so an unchanged balance is due to
// the absent player manager and not to a lack of money. The popup closes all the same.
TEST(FinishBuilding, WithoutAConstructionNothingIsCharged) {
    PopupWorld world(1000.0f);
    auto& finish = world.Screen<FinishBuilding>();
    finish._playerManager = nullptr;  // the world hands its own over; this one has none
    finish.SetBuilding(PlaceRecord(*world.Data, 5, 0));
    world.Push(finish);
    world.Press(finish._yes);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 1000.0f);
    EXPECT_EQ(world.UI->Top()->ID(), 0);
}

TEST(FinishBuilding, NoAndCloseLeaveWithoutCharging) {
    PopupWorld world(1000.0f);
    ConstructionCalls construction;
    auto& finish = world.Screen<FinishBuilding>();
    finish._playerManager = &construction;
    finish.SetBuilding(PlaceRecord(*world.Data, 5, 0));
    // The record is set once and the popup pushed twice, so both ways out are tried on the same
    // building.
    for (Engine::Button* button : {finish._no, finish._exit}) {
        world.Push(finish);
        world.Press(button);
        EXPECT_EQ(world.UI->Top()->ID(), 0);
    }
    EXPECT_TRUE(construction.Begun.empty());
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 1000.0f);
    const auto popups = world.Events("force_popup");
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(Param(popups.back(), "pop_up_name"), "_finish_building");
}

TEST(CompleteBuilding, ReportsHowTheBuildingWasFinishedAndShowsItsRewards) {
    PopupWorld world;
    auto& complete = world.Screen<CompleteBuilding>();
    const BuildingData& hut = world.Data->Buildings().BuildingDatas.at(0);
    // Each pass adds a new record that differs only in the bought-out flag, which decides between
    // "_use_coin" and "_normal" in the completion event.
    for (bool boughtOut : {true, false}) {
        complete.Init(PlaceRecord(*world.Data, 0, 0, boughtOut), 0);
        world.Push(complete);
        const auto events = world.Events("building_system");
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(Param(events.back(), "action_name"), "_complete");
        EXPECT_EQ(Param(events.back(), "name_building"), hut.Name);
        EXPECT_EQ(Param(events.back(), "type_complete"), boughtOut ? "_use_coin" : "_normal");
        EXPECT_EQ(complete._houseName->GetText(), "你得到了" + hut.Name + "!");
        EXPECT_EQ(complete._expReward->GetText(), "经验值 +" + std::to_string(hut.ExpReward));
        EXPECT_EQ(complete._goldReward->GetText(), "+" + std::to_string(hut.GoldReward));
        EXPECT_EQ(complete._gemReward->GetText(), "+" + std::to_string(hut.GemReward));
        world.Press(complete._exit);
        EXPECT_EQ(world.UI->Top()->ID(), 0);
    }
}

TEST(CompleteBuilding, WithMinBuildingThreeTheRatingIsAskedOnEveryFifthClose) {
    PopupWorld world;
    world.Data->SetUserRating(false);
    // The setting is static and would carry over into later tests, so it is saved here and put
    // back before the expectations run.
    const int saved = RemoteConfigControl::minBuilding;
    RemoteConfigControl::minBuilding = 3;
    auto& complete = world.Screen<CompleteBuilding>();
    std::vector<int> askedAt;
    int closes = 0;
    // The listener captures the loop counter by reference and so records during which close it was
    // called; with ten closes the expected entries are 5 and 10.
    complete.EventOnRequestRating.AddListener([&] { askedAt.push_back(closes); });
    complete.Init(PlaceRecord(*world.Data, 0, 0), 0);
    for (closes = 1; closes <= 10; ++closes) {
        world.Push(complete);
        world.Press(complete._exit);
    }
    RemoteConfigControl::minBuilding = saved;
    EXPECT_EQ(askedAt, (std::vector<int>{5, 10}));

    world.Data->SetUserRating(true);
    world.Push(complete);
    world.Press(complete._exit);
    EXPECT_EQ(askedAt.size(), 2u) << "no more once the player has rated";
}

TEST(CompleteBuilding, ClosingAnnouncesALevelReachedMeanwhile) {
    PopupWorld world;
    auto& complete = world.Screen<CompleteBuilding>();
    complete.Init(PlaceRecord(*world.Data, 0, 0), 0);
    world.Push(complete);
    // The experience for leaving level 1 arrives while the popup is already open, so it is the
    // close that has to notice the new level and bring up its popup.
    world.Data->AddExp(world.Data->Levels().ExpRequired(1));
    world.Press(complete._exit);
    EXPECT_EQ(world.ScreenNames().back(), "PopupLevel");
}

TEST(RemoveBuilding, YesTakesTheCurrentBuildingDownAndNoKeepsIt) {
    PopupWorld world;
    ConstructionCalls construction;
    auto& remove = world.Screen<RemoveBuilding>();
    remove._playerManager = &construction;
    const int record = PlaceRecord(*world.Data, 0, 0);
    remove.SetBuilding(record);
    world.Push(remove);
    // Refusing must leave the removal list empty. The popup is then pushed again without another
    // SetBuilding, so it has to keep its record index after being closed.
    world.Press(remove._noButton);
    EXPECT_TRUE(construction.Removed.empty());
    world.Push(remove);
    world.Press(remove._yesButton);
    EXPECT_EQ(construction.Removed, std::vector<int>{record});
    EXPECT_EQ(world.UI->Top()->ID(), 0);
    const auto events = world.Events("building_system");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(Param(events.back(), "action_name"), "_remove_building");
}

}  // namespace
}  // namespace Brickvale
