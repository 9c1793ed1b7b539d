/*
 * Checks the popups that deal in gold, gems, blocks and level rewards: what they show, what they
 * pay or charge, and which screen is on top afterwards. Each test builds a PopupWorld with a
 * starting balance, pushes or triggers a screen, presses its buttons and reads the balances, the
 * stack and the sent events. Rewarded ads are played through the test network, either to the end
 * or closed early. Several tests let time run on or press again after a payout, to prove it
 * happens once.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/state/BuildingFactory.h"
#include "game/state/LevelData.h"
#include "game/ui/CoinShop.h"
#include "game/ui/NotEnoughCoin.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/RunOutBlock.h"
#include "game/ui/ShopItem.h"
#include "tests/game/ui/PopupWorld.h"

namespace Brickvale {
namespace {
using Testing::Param;
using Testing::PopupWorld;

TEST(NotEnoughCoin, GoldShowsFiveHundredWithGoldIconsAndTheAdPaysExactlyThat) {
    PopupWorld world(10.0f, 3.0f);
    auto& shortfall = world.Screen<NotEnoughCoin>();
    world.Push(shortfall);
    shortfall.SetCoinNeed(TypeCoin::Gold, Analytics::FROM::_play_screen);
    EXPECT_EQ(shortfall._textBuy->GetText(), "+500");
    EXPECT_EQ(shortfall._text->GetText(), "你需要更多硬币");
    EXPECT_EQ(shortfall._textTitle->GetText(), "硬币不够");
    EXPECT_TRUE(shortfall._goldIcon->ActiveSelf());
    EXPECT_TRUE(shortfall._goldIconBuy->ActiveSelf());
    EXPECT_FALSE(shortfall._gemIcon->ActiveSelf());
    EXPECT_FALSE(shortfall._gemIconBuy->ActiveSelf());
    EXPECT_EQ(Param(world.Events("force_popup").back(), "pop_up_name"), "_not_enough_coin");

    shortfall._buy->Press();
    world.WatchRewardedAd();
    world.Settle();
    // 10 to start with plus the 500 shown on the button; the gems stay at 3.
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 510.0f);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gem), 3.0f);
    EXPECT_EQ(world.UI->Top()->ID(), 0) << "closed after the reward";
    world.Game->Seconds(2.0f);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 510.0f) << "paid once";
}

TEST(NotEnoughCoin, AnAdClosedBeforeItsRewardPaysNothingAndThePopupStays) {
    PopupWorld world;
    auto& shortfall = world.Screen<NotEnoughCoin>();
    world.Push(shortfall);
    shortfall.SetCoinNeed(TypeCoin::Gem, Analytics::FROM::_play_screen);
    EXPECT_EQ(shortfall._textBuy->GetText(), "+5");
    EXPECT_TRUE(shortfall._gemIcon->ActiveSelf());
    shortfall._buy->Press();
    ASSERT_TRUE(world.Game->RunUntil([&] { return world.Network().Showing() != nullptr; }, 120));
    // Waits just long enough for the ad to be closable and closes it then, before the reward is
    // earned.
    world.Game->Seconds(static_cast<float>(world.Network().SecondsUntilClosable()) + 0.1f);
    ASSERT_TRUE(world.Network().CloseShowingAd());
    // Leaves time for a late payment or a late close, either of which would fail the checks below.
    world.Game->Seconds(6.0f);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gem), 0.0f);
    EXPECT_EQ(world.UI->Top(), &shortfall);
}

TEST(CoinShop, OpenedFromTheShortfallItReportsTheShortfallsOrigin) {
    PopupWorld world;
    auto& shortfall = world.Screen<NotEnoughCoin>();
    auto& shop = world.Screen<CoinShop>();
    world.Push(shortfall);
    shortfall.SetCoinNeed(TypeCoin::Gem, Analytics::FROM::_building_shop);
    world.Press(shortfall._goToShop);
    EXPECT_EQ(world.UI->Top(), &shop);
    EXPECT_EQ(shop.CurrentTab(), CoinShop::GemTab);
    EXPECT_TRUE(shop._shopGem->ActiveSelf());
    EXPECT_FALSE(shop._shopGold->ActiveSelf());
    const auto events = world.Events("shop");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(Param(events.back(), "type_shop"), "_gem");
    EXPECT_EQ(Param(events.back(), "action_type"), "_start");
    // The origin handed to the shortfall is passed on, although the screen directly beneath the
    // shop is the shortfall itself.
    EXPECT_EQ(Param(events.back(), "from"), "_building_shop");
}

TEST(CoinShop, OpenedFromTheHudItReportsTheTopScreenAndLocksTheHudUntilBack) {
    PopupWorld world;
    auto& shop = world.Screen<CoinShop>();
    world.Press(shop._toggleShopCoinGold);
    EXPECT_EQ(world.UI->Top(), &shop);
    EXPECT_EQ(shop.CurrentTab(), CoinShop::GoldTab);
    // Both HUD buttons are locked while the shop is open, not just the one pressed.
    EXPECT_FALSE(shop._toggleShopCoinGold->Interactable);
    EXPECT_FALSE(shop._toggleShopCoinGem->Interactable);
    EXPECT_EQ(Param(world.Events("shop").back(), "from"), "_play_screen");
    world.Press(shop._goBack);
    EXPECT_EQ(world.UI->Top()->ID(), 0);
    EXPECT_TRUE(shop._toggleShopCoinGold->Interactable);
    EXPECT_TRUE(shop._toggleShopCoinGem->Interactable);
    world.Press(shop._toggleShopCoinGem);
    EXPECT_EQ(shop.CurrentTab(), CoinShop::GemTab);
}

TEST(CoinShop, APackIsPaidOnlyWhenEveryCostCanBeGoldFirst) {
    PopupWorld world(100.0f, 1.0f);
    auto& shop = world.Screen<CoinShop>();
    world.Push(shop);
    shop.ActiveTargetTab(CoinShop::GemTab);
    ShopItem& pack = *shop._shopItemGem.at(0);
    // The pack's costs are set by hand so that the player's 100 gold and 1 gem both fall short.
    // Neither balance may change, which shows that no cost is taken before the others have been
    // checked.
    pack._amountGoldTake = 150;  // short of gold and of gems
    pack._amountGemTake = 2;
    pack._amountGemAdd = 7;
    pack._purchase->Press();
    world.Game->Frames(1);
    auto& shortfall = world.Screen<NotEnoughCoin>();
    EXPECT_EQ(world.UI->Top(), &shortfall);
    EXPECT_EQ(shortfall.TypeCoin(), TypeCoin::Gold) << "gold is checked first";
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 100.0f);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gem), 1.0f);
    world.Press(shortfall._exit);

    // Now both costs match the balance exactly. Gold goes from 100 to 0, and gems go from 1 to 0
    // and then up by the pack's 7.
    pack._amountGoldTake = 100;
    pack._amountGemTake = 1;
    pack._purchase->Press();
    world.Game->Frames(1);
    EXPECT_EQ(world.UI->Top(), &shop);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 0.0f);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gem), 7.0f);
    const auto events = world.Events("shop");
    EXPECT_EQ(Param(events.back(), "action_name"), "_purchase");
    EXPECT_EQ(Param(events.back(), "type_shop"), "_gem");
    EXPECT_EQ(Param(events.back(), "from"), "_play_screen") << "the screen beneath the shop";
    EXPECT_TRUE(shop.EffectGem->ActiveSelf()) << "the burst plays";
}

TEST(CoinShop, ThePacksComeFromContentWithTheirProducts) {
    PopupWorld world;
    auto& shop = world.Screen<CoinShop>();
    ASSERT_EQ(shop._shopItemGold.size(), 4u);
    ASSERT_EQ(shop._shopItemGem.size(), 2u);
    EXPECT_EQ(shop._shopItemGold[0]->_amountGoldAdd, 500);
    EXPECT_EQ(shop._shopItemGold[0]->_purchaseProduct, Analytics::Feature_SHOP::PRODUCT_ID::_500_coin);
    EXPECT_EQ(shop._shopItemGem[1]->_purchaseProduct, Analytics::Feature_SHOP::PRODUCT_ID::_50_gem);
    for (const ShopItem* gold : shop._shopItemGold) EXPECT_GT(gold->_amountGemTake, 0) << "gold costs gems";
    for (const ShopItem* gem : shop._shopItemGem) EXPECT_GT(gem->_amountGoldTake, 0) << "gems cost gold";
}

TEST(RunOutBlock, TheLastBlockOpensItAndARefillIsPaidOrSentToTheShortfall) {
    PopupWorld world(60.0f);
    auto& popup = world.Screen<RunOutBlock>();
    const Item& grass = world.Data->Items().ItemDatas.at(0);
    // Uses up the whole starting stock of item 0, one block at a time; each call must succeed.
    // CheckBlock then finds none left and opens the popup.
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(world.Data->TakeBlock(0));
    world.Data->CheckBlock(0);
    world.Game->Frames(1);
    ASSERT_EQ(world.UI->Top(), &popup);
    EXPECT_EQ(popup.CurrentBlock(), 0);
    EXPECT_EQ(popup._price->GetText(), std::to_string(grass.Price));

    // Takes the player's whole 60 gold, so the refill cannot be paid and the shortfall has to
    // open.
    world.Data->TakeCoin(60, TypeCoin::Gold);
    world.Press(popup._buyNow);
    auto& shortfall = world.Screen<NotEnoughCoin>();
    EXPECT_EQ(world.UI->Top(), &shortfall);
    EXPECT_EQ(world.Data->GetListItemDatasByCondition(0)[0].Amount, 0);
    world.Press(shortfall._exit);
    EXPECT_EQ(world.UI->Top(), &popup) << "the out-of-blocks popup stays beneath";

    // Exactly the price, so a successful refill leaves 0 gold and one purchase's worth of blocks,
    // and the popup closes.
    world.Data->AddCoin(grass.Price, TypeCoin::Gold);
    world.Press(popup._buyNow);
    EXPECT_EQ(world.Data->GetListItemDatasByCondition(0)[0].Amount, grass.AmountByBuy);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 0.0f);
    EXPECT_EQ(world.UI->Top()->ID(), 0);
}

// Levels 3 and 4 pay 100 + 200 gold and 1 + 2 gems; buildings unlock at 2 to 6.
class LevelUp : public ::testing::Test {
protected:
    LevelUp() : world(0.0f, 0.0f, false, std::nullopt, 5) {
        // Entry k describes level k + 1. Level 3 is k = 2 and pays 100 gold and 2 gems; level 4 is
        // k = 3 and pays 200 gold and 3 gems. Together that is the 300 gold and 5 gems the tests
        // expect.
        for (int k = 0; k < 8; ++k) levels.LevelDatas.push_back({k + 1, 100 * (k + 1), k, 100 * (k - 1)});
        // Ids follow the order of this list, 0 to 4. Going from level 3 to 5 unlocks ids 1, 2 and
        // 3: the two at level 4 and the one at level 5.
        for (int unlock : {2, 4, 4, 5, 6}) {
            BuildingData b;
            b.Id = static_cast<int>(buildings.BuildingDatas.size());
            b.Name = "B" + std::to_string(b.Id);
            b.LevelUnlock = unlock;
            buildings.BuildingDatas.push_back(b);
        }
        popup = &world.Screen<PopupLevel>();
        // The popup reads the fixture's tables instead of the game's, so the expected sums do not
        // depend on shipped content.
        popup->_levelData = &levels;
        popup->_buildingFactory = &buildings;
        world.Data->SetUserRating(true);
    }
    // The last level is set before the push, because the popup's rewards cover the levels from
    // there up to the player's current one.
    void Show(int lastLevel) {
        popup->SetLastLevel(lastLevel);
        world.Push(*popup);
    }

    PopupWorld world;
    LevelData levels;
    BuildingFactory buildings;
    PopupLevel* popup = nullptr;
};

TEST_F(LevelUp, FromThreeToFivePaysLevelsThreeAndFourAndShowsWhatFourAndFiveUnlock) {
    Show(3);
    ASSERT_TRUE(popup->CanInteract());
    EXPECT_EQ(popup->AmountGoldAdd(), 100 + 200);
    EXPECT_EQ(popup->AmountGemAdd(), 2 + 3);
    EXPECT_EQ(popup->_textGold->GetText(), "300");
    EXPECT_EQ(popup->ShownBuildings(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(popup->_content->Children().size(), 3u);
    world.Press(popup->_exit);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 300.0f);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gem), 5.0f);
    EXPECT_TRUE(popup->_effectGold->ActiveSelf());
    EXPECT_EQ(world.UI->Top(), popup) << "it waits for the coins";
    // Pressed again while the popup is still waiting to close, when a second payout would be
    // possible.
    popup->_exit->Press();
    world.Game->Seconds(PopupLevel::ClosingSeconds + 0.3f);
    EXPECT_EQ(world.UI->Top()->ID(), 0);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 300.0f) << "a second tap pays nothing";
    // After the claim the last level has caught up with the player's level, so no level remains to
    // be paid.
    Show(popup->LastLevel());
    EXPECT_EQ(popup->AmountGoldAdd(), 0) << "a second showing without a level change yields nothing";
}

TEST_F(LevelUp, DoubleClaimPaysTwiceOnlyAfterTheAdAndOnce) {
    Show(3);
    const int clicks = world.Clicks();
    popup->_claim->Press();
    world.Game->Frames(2);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 0.0f) << "nothing before the ad";
    world.WatchRewardedAd();
    // Twice the plain claim: 2 × 300 gold and 2 × 5 gems. The exit press further down must not add
    // the plain claim on top.
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 600.0f);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gem), 10.0f);
    EXPECT_GE(world.Clicks(), clicks + 2) << "the tap and the payout click";
    popup->_exit->Press();
    world.Game->Seconds(PopupLevel::ClosingSeconds + 0.3f);
    EXPECT_EQ(world.UI->Top()->ID(), 0);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 600.0f);
}

TEST_F(LevelUp, AClosedAdLeavesThePlainClaimAndALateRewardPaysNothingMore) {
    Show(3);
    popup->_claim->Press();
    ASSERT_TRUE(world.Game->RunUntil([&] { return world.Network().Showing() != nullptr; }, 120));
    world.Game->Seconds(static_cast<float>(world.Network().SecondsUntilClosable()) + 0.1f);
    // Closing early gives neither the double claim nor the plain one; the player can still press
    // exit for the plain 300.
    ASSERT_TRUE(world.Network().CloseShowingAd());
    world.Game->Frames(2);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 0.0f);
    world.Press(popup->_exit);
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 300.0f);
    // The ad manager still holds the old reward: running it must not pay the showing again.
    if (AdManager::actionRewarded) AdManager::actionRewarded();
    EXPECT_FLOAT_EQ(world.Data->GetCoin(TypeCoin::Gold), 300.0f);
}

TEST(LevelUpNotice, ALevelFromAnyExperienceIsAnnouncedAtHomeAndSurvivesARestart) {
    Testing::TempDir dir;
    {
        UserData seeded;
        seeded.NameUser = "Builder";
        seeded.Level = 1;
        seeded.FirstTimePlayGame = false;
        seeded.HasRatingGame = true;  // no rating prompt over the announcement
        Testing::SeedPlayerRecord(dir.Path(), seeded);
    }
    // The first world lives only inside this lambda, so the first game has ended before a second
    // one opens the same folder. The level entry is returned by value because the data it came
    // from goes away too.
    const Level first = [&] {
        PopupWorld world(0.0f, 0.0f, false, dir.Path());
        const Level entry = world.Data->Levels().LevelDatas.at(0);
        // Exactly the experience that level 1 requires, so the player reaches level 2 and is owed
        // one level's reward.
        world.Data->AddExp(world.Data->Levels().ExpRequired(1));
        world.Game->Frames(2);
        EXPECT_EQ(world.ScreenNames().back(), "PopupLevel") << "a mission's experience is announced too";
        world.Data->SavePlayerData();  // the game stops before the player claims
        return entry;
    }();
    // The level last paid for is stored, and this is how the next session knows that a reward is
    // still due.
    EXPECT_EQ(Testing::StoredPlayer(dir.Path()).LastLevel, std::optional<int>(1));

    PopupWorld again(0.0f, 0.0f, false, dir.Path());
    again.Data->SetUserRating(true);
    ASSERT_TRUE(again.Game->RunUntil([&] { return again.ScreenNames().back() == "PopupLevel"; }, 120));
    again.SkipAnyAd();  // the first opportunity of a session may show one
    auto& popup = again.Screen<PopupLevel>();
    ASSERT_TRUE(popup.CanInteract());
    // Only level 1's reward is owed, and it is the same amount the first session would have paid.
    EXPECT_EQ(popup.AmountGoldAdd(), first.GoldReward);
    again.Press(popup._exit);
    EXPECT_FLOAT_EQ(again.Data->GetCoin(TypeCoin::Gold), static_cast<float>(first.GoldReward));
    again.Game->Seconds(PopupLevel::ClosingSeconds + 0.5f);
    EXPECT_EQ(again.UI->Top()->ID(), 0);
    EXPECT_FALSE(Testing::StoredPlayer(dir.Path()).LastLevel.has_value()) << "nothing owed any more";
    again.Game->Seconds(1.0f);
    EXPECT_EQ(again.UI->Top()->ID(), 0) << "announced once";
}

}  // namespace
}  // namespace Brickvale
