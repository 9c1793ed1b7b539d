#include <gtest/gtest.h>

#include "tests/game/state/StateScene.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/support/LogCapture.h"

namespace Brickvale {
namespace {

// A scene that gives its data manager no screens: the records still change
// as asked, and the popups it cannot show are logged instead.
TEST(DataManagerWithoutScreens, LevelsAndStockChangeAndTheMissingPopupsAreLogged) {
    Testing::TempDir dir;
    UserData returning;
    returning.Level = 1;
    returning.FirstTimePlayGame = true;
    Testing::SeedPlayerRecord(dir.Path(), returning);
    Testing::HarnessOptions options;
    options.DataDir = dir.Path();
    Testing::Harness game("Menu", options);
    Testing::LoadStateScene(game, {});
    DataManager* data = DataManager::Instance();
    ASSERT_NE(data, nullptr);
    game.Seconds(3.0f);  // the guide panel would come now

    Testing::LogCapture log;
    data->AddExp(data->Levels().ExpRequired(1));
    ASSERT_EQ(data->GetLevelPlayer(), 2);
    data->CheckLevel();
    EXPECT_EQ(data->LastLevel(), 2);
    EXPECT_EQ(log.Count("Level-up popup not assigned to this scene"), 1u);

    const int id = data->UserData.ListItemDatas.front().Id;
    data->UserData.ListItemDatas.front().Amount = 1;
    EXPECT_TRUE(data->TakeBlock(id));
    EXPECT_FALSE(data->TakeBlock(id));
    EXPECT_EQ(data->UserData.ListItemDatas.front().Amount, 0);
    EXPECT_EQ(log.Count("Out-of-blocks popup not assigned to this scene"), 1u);
}

}  // namespace
}  // namespace Brickvale
