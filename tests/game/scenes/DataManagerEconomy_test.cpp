/*
 * Checks that coins, experience and blocks change as they should in the DataManager, and that the
 * HUD, the stored record, the sounds and the analytics events follow. The fixture starts the World
 * scene twice over one temporary directory: a short run that clears the tutorial, then the run the
 * tests use. Tests act through the DataManager or press a HUD button, then compare the value in
 * memory with Stored(), which reads the directory. The two may rightly differ, since coin changes
 * are saved at once while gained experience and a rename are not.
 */
#include <gtest/gtest.h>

#include "game/state/TutorialMark.h"
#include "engine/ui/BasicWidgets.h"
#include "game/screens/UIManager.h"
#include "game/services/SoundManager.h"
#include "game/state/DataManager.h"
#include "game/ui/CoinShop.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/RunOutBlock.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/support/Harness.h"

namespace Brickvale {
namespace {
using Testing::Harness;
using Testing::HarnessOptions;
using Testing::TempDir;

// A returning player in the world scene, with analytics recorded.
class Economy : public ::testing::Test {
protected:
    Economy() {
        HarnessOptions options;
        options.DataDir = _dir.Path();
        {  // a player past the first start and its tutorial
            // The inner block destroys this first run before the second one opens the same
            // directory, so the two never use it at the same time.
            Harness first("World", options);
            SetTutorialPending(false);
        }
        Testing::MarkGuideSeen(_dir.Path());
        _game = std::make_unique<Harness>("World", options);
        // ASSERT_* cannot be used in a constructor because it returns from the function, so a
        // failed wait is only recorded here and setup goes on.
        EXPECT_TRUE(Testing::WaitForTracker(*_game));
        data = DataManager::Instance();
        ui = _game->Scene().FindObjectOfType<UIManager>(true);
    }

    // The name must belong to a scene object that has a Text component, since neither lookup is
    // checked before it is dereferenced.
    Engine::Text& HudText(const char* name) { return *_game->Scene().Find(name)->GetComponent<Engine::Text>(); }
    UserData Stored() { return Testing::StoredPlayer(_dir.Path()); }
    Harness& Game() { return *_game; }

    // Declared before _game so that it is destroyed after it: the directory outlives the game that
    // uses it.
    TempDir _dir;
    std::unique_ptr<Harness> _game;
    std::vector<Sdk::StoredEvent> Sent(std::string_view name) { return Testing::SentEvents(*_game, name); }
    DataManager* data = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(Economy, TakeCoinSpendsTheWholeBalanceButNeverMore) {
    data->AddCoin(100, TypeCoin::Gold);
    EXPECT_EQ(Stored().Gold, 100.0f);
    EXPECT_EQ(HudText("GoldText").GetText(), "100");
    EXPECT_EQ(SoundManager::Instance()->PlayCount(4), 1);

    data->UserData.Gold = 99.0f;  // in memory only, so a refused take can be told from a save
    EXPECT_FALSE(data->TakeCoin(100, TypeCoin::Gold));
    EXPECT_EQ(data->GetCoin(TypeCoin::Gold), 99.0f);
    // Still 100 and not 99: the refused take wrote nothing, not even the changed balance in
    // memory.
    EXPECT_EQ(Stored().Gold, 100.0f);

    data->UserData.Gold = 100.0f;
    // A price equal to the balance is accepted: 100 from 100 leaves 0.
    EXPECT_TRUE(data->TakeCoin(100, TypeCoin::Gold));
    EXPECT_EQ(data->GetCoin(TypeCoin::Gold), 0.0f);
    EXPECT_EQ(Stored().Gold, 0.0f);
    EXPECT_EQ(HudText("GoldText").GetText(), "0");

    data->AddCoin(7, TypeCoin::Gem);
    EXPECT_TRUE(data->TakeCoin(7, TypeCoin::Gem));
    EXPECT_FALSE(data->TakeCoin(1, TypeCoin::Gem));
    EXPECT_EQ(Stored().Gem, 0.0f);
}

TEST_F(Economy, OneGainCanClimbTwoLevelsAndKeepsTheRemainder) {
    const LevelData& levels = data->Levels();
    const int req1 = levels.ExpRequired(1);
    const int req2 = levels.ExpRequired(2);
    EXPECT_EQ(req1, levels.LevelDatas[0].ExpNeed);
    // ExpNeed is a running total and ExpRequired is the step from one level to the next. With
    // totals of 10 and 30, the steps would be 10 and 20.
    EXPECT_EQ(req2, levels.LevelDatas[1].ExpNeed - levels.LevelDatas[0].ExpNeed);

    // Pays for the steps 1 to 2 and 2 to 3 in one call. The 5 left over must be less than the
    // third step, or the player would climb further.
    data->AddExp(req1 + req2 + 5);
    EXPECT_EQ(data->GetLevelPlayer(), 3);
    EXPECT_EQ(data->UserData.Exp, 5);
    const auto events = Sent("level_status");
    // One event for each level climbed, not one for each AddExp call.
    ASSERT_EQ(events.size(), 2u);
    using Params = std::vector<Sdk::EventParameter>;
    EXPECT_EQ(events[0].Params, (Params{{"action_name", "_level_up"}, {"level", "2"}}));
    EXPECT_EQ(events[1].Params, (Params{{"action_name", "_level_up"}, {"level", "3"}}));

    const int req3 = levels.ExpRequired(3);
    EXPECT_EQ(HudText("LevelText").GetText(), "等级 3");
    EXPECT_EQ(HudText("ExpText").GetText(), "5/" + std::to_string(req3));
    EXPECT_FLOAT_EQ(Game().Scene().Find("ExpSlider")->GetComponent<Engine::Slider>()->Value(),
                    5.0f / static_cast<float>(req3));
    EXPECT_EQ(Stored().Level, 1);  // experience waits for the next save moment
}

TEST_F(Economy, ExperienceStopsAtTheTopOfTheTable) {
    const int top = data->Levels().MaxLevel();
    // The last ExpNeed is the total for the whole table, so three times that is more than any
    // level can use up.
    data->AddExp(data->Levels().LevelDatas.back().ExpNeed * 3);
    EXPECT_EQ(data->GetLevelPlayer(), top);
    // The player starts at level 1, so reaching the top takes top - 1 climbs and the surplus adds
    // no further event.
    EXPECT_EQ(static_cast<int>(Sent("level_status").size()), top - 1);
}

TEST_F(Economy, CheckLevelShowsThePopupOncePerChange) {
    Game().Seconds(2.5f);  // the home screen is up
    ASSERT_NE(ui->Top(), nullptr);
    UIStack* home = ui->Top();

    data->CheckLevel();
    EXPECT_EQ(ui->Top(), home);

    data->AddExp(data->Levels().ExpRequired(1) + data->Levels().ExpRequired(2));
    data->CheckLevel();
    auto* popup = dynamic_cast<PopupLevel*>(ui->Top());
    ASSERT_NE(popup, nullptr);
    // The popup keeps the level from before the gain, 1, while the DataManager moves its own mark
    // up to 3. That moved mark is why the next CheckLevel opens nothing.
    EXPECT_EQ(popup->LastLevel(), 1);
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(SoundManager::Instance()->PlayCount(3), 1);
    EXPECT_EQ(data->LastLevel(), 3);

    ui->GoBack();
    data->CheckLevel();
    EXPECT_EQ(ui->Top(), home);
    EXPECT_EQ(SoundManager::Instance()->PlayCount(3), 1);
}

TEST_F(Economy, TheLastBlockGoesAndThenThePopupComes) {
    Game().Seconds(2.5f);
    // A reference into the live list, so the later reads of grass.Amount see each change. It stays
    // valid only while the list is not reallocated.
    const ItemData& grass = data->UserData.ListItemDatas[0];
    data->UserData.ListItemDatas[0].Amount = 1;

    EXPECT_TRUE(data->TakeBlock(grass.Id));
    EXPECT_EQ(data->GetListItemDatasByCondition(grass.Id)[0].Amount, 0);
    // Taking the last block succeeds without a popup; it is the separate CheckBlock call that
    // opens it.
    EXPECT_EQ(dynamic_cast<RunOutBlock*>(ui->Top()), nullptr);

    data->CheckBlock(grass.Id);
    auto* runOut = dynamic_cast<RunOutBlock*>(ui->Top());
    ASSERT_NE(runOut, nullptr);
    EXPECT_EQ(runOut->CurrentBlock(), grass.Id);

    ui->GoBack();
    // A take from an empty entry is refused and opens the popup by itself, and the amount stays at
    // 0 instead of going negative.
    EXPECT_FALSE(data->TakeBlock(grass.Name));
    ASSERT_NE(dynamic_cast<RunOutBlock*>(ui->Top()), nullptr);
    EXPECT_EQ(data->GetListItemDatasByCondition(grass.Id)[0].Amount, 0);

    // Name and Id reach the same entry: 0 + 50 + 2 gives 52, and one take leaves 51.
    data->AddBlock(grass.Name, 50);
    data->AddBlock(grass.Id, 2);
    EXPECT_EQ(grass.Amount, 52);
    EXPECT_TRUE(data->TakeBlock(grass.Name));
    EXPECT_EQ(grass.Amount, 51);
}

TEST_F(Economy, BlockKeysWithoutAnEntryChangeNothing) {
    // A copy, not a reference, so it keeps the old amounts for the comparison below.
    const auto before = data->UserData.ListItemDatas;
    data->AddBlock("NoSuchBlock", 10);
    data->AddBlock(9999, 10);
    EXPECT_FALSE(data->TakeBlock("NoSuchBlock"));
    data->CheckBlock(9999);
    ASSERT_EQ(data->UserData.ListItemDatas.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(data->UserData.ListItemDatas[i].Amount, before[i].Amount);
}

TEST_F(Economy, BalanceButtonsOpenTheCoinShopOnTheirTab) {
    Game().Seconds(2.5f);
    auto* gold = Game().Scene().Find("GoldButton")->GetComponent<Engine::Button>();
    auto* gem = Game().Scene().Find("GemButton")->GetComponent<Engine::Button>();
    const struct {
        Engine::Button* button;
        int tab;
        const char* debug;
        const char* typeShop;
    } cases[] = {{gold, 1, "gold", "_coin"}, {gem, 2, "gem", "_gem"}};
    // The toolbar's first slot has already clicked once at start.
    const int clicksBefore = SoundManager::Instance()->PlayCount(0);
    for (const auto& c : cases) {
        const std::size_t shopEventsBefore = Sent("shop").size();
        // Opening the shop turns both buttons off, so they are switched on again before each
        // press.
        gold->Interactable = gem->Interactable = true;
        c.button->Press();
        auto* shop = dynamic_cast<CoinShop*>(ui->Top());
        ASSERT_NE(shop, nullptr) << c.debug;
        EXPECT_EQ(shop->CurrentTab(), c.tab);
        EXPECT_FALSE(gold->Interactable);
        EXPECT_FALSE(gem->Interactable);
        EXPECT_EQ(HudText("DebugText").GetText(), c.debug);
        EXPECT_FALSE(HudText("DebugText").GetGameObject().ActiveInHierarchy()) << "the raw echo is not for the player";
        const auto shopEvents = Sent("shop");
        ASSERT_EQ(shopEvents.size(), shopEventsBefore + 1);
        EXPECT_EQ(shopEvents.back().Params,
                  (std::vector<Sdk::EventParameter>{{"type_shop", c.typeShop}, {"action_type", "_start"}, {"from", "_play_screen"}}));
        ui->GoBack();
    }
    // Two presses give two clicks; opening and closing the shop adds none of its own.
    EXPECT_EQ(SoundManager::Instance()->PlayCount(0), clicksBefore + 2);
}

TEST_F(Economy, HudShowsTheRecordAtStartUp) {
    EXPECT_EQ(HudText("NameText").GetText(), "Name");
    EXPECT_EQ(HudText("LevelText").GetText(), "等级 1");
    EXPECT_EQ(HudText("ExpText").GetText(), "0/" + std::to_string(data->Levels().ExpRequired(1)));
    EXPECT_EQ(HudText("GoldText").GetText(), "0");
    EXPECT_EQ(HudText("GemText").GetText(), "0");
}

TEST_F(Economy, TheHudFollowsARenameThatIsNotSaved) {
    data->UpdateNameUser("Lin");
    EXPECT_EQ(HudText("NameText").GetText(), "Lin");
    // The label follows the name in memory, while the stored record keeps the starting one.
    EXPECT_EQ(Stored().NameUser, "Name");
}

}  // namespace
}  // namespace Brickvale
