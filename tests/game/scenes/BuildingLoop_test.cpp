/*
 * Plays the purchase, placement, filling and completion of a lamp post from end to end, once by
 * touch and once by keyboard and mouse. Start has to run first: it seeds a saved player, boots the
 * World scene on that folder and fills the pointers the other helpers use. BuyLampPost then leaves
 * the placement preview on top, Place turns it into record 0, and FillByTaps works on that record
 * until it is finished. The tests compare coins, experience, popups, the stored save and the
 * collected report with amounts taken from the catalogue and the level data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/building/AutoBuilding.h"
#include "game/building/ConstructionRecord.h"
#include "game/input/DualTouchController.h"
#include "game/player/PlayerManager.h"
#include "game/screens/UIManager.h"
#include "game/services/AdManager.h"
#include "game/state/DataManager.h"
#include "game/state/ItemFactory.h"
#include "game/ui/BuildingShop.h"
#include "game/ui/CompleteBuilding.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/PreviewModelUI.h"
#include "game/ui/TabBuilding.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace Brickvale::Testing {
namespace {
// Serves both as the index into BuildingDatas and as the ID matched against shop cards and unlock
// counters, so the catalogue has to keep the two equal for this building.
constexpr int LampPost = 4;  // the smallest building of the catalogue: 33 voxels
// Has to cover the lamp post's price, because Start removes the free copy and the placement is
// then paid in gold.
constexpr float StartGold = 1000.0f;

// One way of playing per test run. The label ends up in the test's name, where GoogleTest accepts
// only letters, digits and underscores.
struct Scheme {
    const char* label;
    bool touch;
};

// A returning player with gold and blocks plays the whole loop as a player
// would: the shop, the placement preview, a tap on the marked cube for every
// voxel, the completion popup and, when the rewards reach a level, the
// level-up popup.
class BuildingLoop : public ::testing::TestWithParam<Scheme> {
protected:
    // Builds the save, starts the game on it and brings the world to rest, so that a test begins
    // with known gold, experience and stock.
    void Start(int exp = 0) {
        UserData record;
        record.NameUser = "Builder";
        record.FirstTimePlayGame = false;
        record.FirstTimeClickBuildingShop = false;
        record.HasRatingGame = true;  // no rating prompt between the level-up and home
        record.Level = 1;
        record.Gold = StartGold;
        record.Exp = exp;
        const auto items = ItemFactory::Load(Engine::ContentFolder() / "catalogues" / "items.json");
        // Every item type gets 300 blocks. The lamp post takes 33 even if all its voxels were of
        // one type, so the stock cannot run out halfway and bring up another popup.
        for (int id = 0; id < static_cast<int>(items.ItemDatas.size()); ++id) record.ItemDatas.push_back({id, "", 300});
        // The record has to be in the folder before the harness is built, since the game is
        // started on that same folder.
        SeedPlayerRecord(_dir.Path(), record);
        HarnessOptions options;
        options.DataDir = _dir.Path();
        options.Touch = GetParam().touch;
        game = std::make_unique<Harness>("World", options);
        ASSERT_TRUE(WaitForTracker(*game));
        data = DataManager::Instance();
        ui = game->Scene().FindObjectOfType<UIManager>(true);
        shop = game->Scene().FindObjectOfType<BuildingShop>(true);
        player = game->Scene().FindObjectOfType<PlayerManager>(true);
        // A stack of one screen is the world without popups; both tests wait for or check this
        // same size once they have closed theirs.
        ASSERT_TRUE(game->RunUntil([this] { return ui->Stack().size() == 1; }, 1200));
        game->Frames(10);
        AdManager::Instance()->doneAdsInterval = false;
        // No free copy left: the placement pays the price.
        for (Building& counters : data->GetBuildingUnlocks())
            if (counters.Id == LampPost) counters.AmountFreeRemaining = 0;
    }

    // Gives the middle of the widget's rectangle in window pixels, measured through its root
    // canvas, so the point can go straight to Tap or Click.
    glm::vec2 On(const Engine::Component& widget) {
        auto* rect = widget.GetComponent<Engine::RectTransform>();
        return rect->WindowBounds(*rect->RootCanvas()).Center();
    }
    void Press(glm::vec2 at) {
        if (GetParam().touch) {
            game->Tap(at.x, at.y);
        } else {
            game->Click(at.x, at.y);
        }
        // Two frames let the game take in the press before the caller looks at the result.
        game->Frames(2);
    }
    void Press(const Engine::Component& widget) { Press(On(widget)); }

    // B, or the play screen's shop button; the lamp post's card; the build button.
    void BuyLampPost() {
        if (GetParam().touch) {
            Press(*game->Scene().FindObjectOfType<DualTouchController>(true)->_buttonBuildingShop);
        } else {
            game->PressKey(Engine::Key::B);
            game->Frames(2);
        }
        // Both schemes must arrive at the same shop screen, because the rest of the purchase is
        // shared between them.
        ASSERT_EQ(ui->Top(), shop);
        Press(*shop->_tabBuilding.at(4)->_button);
        ShopBuildingItem* card = nullptr;
        // The card is found by its ID rather than its position, so reordering the cards within the
        // shop does not break the test.
        for (ShopBuildingItem* item : shop->Items())
            if (item->ID == LampPost) card = item;
        ASSERT_NE(card, nullptr);
        Press(*card->_select);
        ASSERT_EQ(shop->GetCurrentBuilding(), LampPost);
        Press(*shop->_purchase);
        ASSERT_TRUE(player->InModelBuildPreview());
        ASSERT_NE(dynamic_cast<PreviewModelUI*>(ui->Top()), nullptr);
    }

    // Enter, or the preview's place button.
    void Place() {
        // The cast doubles as a check: it gives null when a screen other than the preview is on
        // top.
        auto* preview = dynamic_cast<PreviewModelUI*>(ui->Top());
        ASSERT_NE(preview, nullptr);
        if (GetParam().touch) {
            Press(*preview->_startBuildingPreview);
        } else {
            game->PressKey(Engine::Key::Enter);
            game->Frames(2);
        }
        // Exactly one record may exist now, since the filling and the checks address this building
        // as index 0.
        ASSERT_EQ(data->GetAmountElementBuildingSaving(), 1);
        ASSERT_FALSE(player->InModelBuildPreview());
    }

    // Where the marked cube is on screen, in window pixels, depth in z.
    std::optional<glm::vec3> CubeOnScreen() {
        Engine::GameObject* cube = player->_highlightAutoBuilding;
        // A hidden cube has no useful position, so callers get nothing and stop turning or
        // tapping.
        if (!cube || !cube->ActiveInHierarchy()) return std::nullopt;
        const Engine::Camera* camera = player->_camera->GetComponent<Engine::Camera>();
        return camera->WorldToScreenPoint(cube->GetTransform().Position());
    }
    // Clear of the buttons along the edges and of the progress bar at the top.
    static bool WellInView(glm::vec3 s) { return s.z > 0.0f && s.x > 250.0f && s.x < 1030.0f && s.y > 260.0f && s.y < 560.0f; }
    // Turns the view toward the marked cube, as a player would: the mouse,
    // or a finger dragged over the free right half of the screen.
    void LookTowardCube() {
        // Each step corrects only part of the offset and then measures again; the limit of 40 ends
        // the loop when the cube cannot be brought into view.
        for (int step = 0; step < 40; ++step) {
            const auto s = CubeOnScreen();
            if (!s || WellInView(*s)) return;
            // The offset is taken from the point (640, 360). With the cube behind the camera its
            // projected x and y cannot steer the view, so a fixed vertical turn is used instead.
            const glm::vec2 off = s->z > 0.0f ? glm::vec2(s->x - 640.0f, s->y - 360.0f) : glm::vec2(0.0f, -300.0f);
            // A quarter of the offset, at most 60 pixels per axis, keeps the view from swinging
            // past the cube. A cube at (1100, 400) is off by (460, 40), which gives (115, 10) and
            // is cut to (60, 10).
            const glm::vec2 turn = glm::clamp(off * 0.25f, glm::vec2(-60.0f), glm::vec2(60.0f));
            if (GetParam().touch) {
                // The finger starts at x 960 and moves at most 60 pixels sideways, so it stays
                // between 900 and 1020, in the right half.
                game->Drag(0, 960.0f, 360.0f, 960.0f + turn.x, 360.0f + turn.y, 6);
            } else {
                game->MouseDelta(turn.x, turn.y);
            }
            game->Frames(2);
        }
    }
    // The marked cube on screen after turning toward it; none when hidden.
    std::optional<glm::vec2> Highlight() {
        LookTowardCube();
        const auto s = CubeOnScreen();
        // Checked again because the turning may have used up its steps with the cube still outside
        // the rectangle.
        if (!s || !WellInView(*s)) return std::nullopt;
        return glm::vec2(s->x, s->y);
    }

    // Taps the marked cube until the building is complete.
    int FillByTaps() {
        AutoBuilding* builder = player->_autoBuilding;
        int taps = 0;
        // The limit of 200 is far above the 33 taps needed, and keeps taps that miss from looping
        // forever.
        while (taps < 200 && !IsFinished(data->GetAutoBuildingSaving(0))) {
            // Lets the builder finish its queued cells before aiming, because its results add
            // waiting bits to the record being filled.
            game->RunUntil([&] { return !builder->IsProcessing() && builder->QueuedCells() == 0; }, 120);
            const auto at = Highlight();
            if (!at) {
                // An unfilled bit sits in one of the two lists, waiting once its outline is shown
                // and remaining before that, so their sizes add up to the voxels left.
                const auto& record = data->GetAutoBuildingSaving(0);
                ADD_FAILURE() << "the marked cube is off screen after " << taps << " taps, "
                              << record.BitWaiting.size() + record.BitIndexRemaining.size() << " bits left, "
                              << ui->Top()->GetGameObject().Name() << " on top";
                break;
            }
            Press(*at);
            ++taps;
        }
        return taps;
    }

    // Hands an empty document to the listeners of CollectReport, which write their sections into
    // it.
    nlohmann::ordered_json Report() {
        nlohmann::ordered_json report;
        game->Runtime().CollectReport.Invoke(report);
        return report;
    }

    // Declared before the harness and therefore destroyed after it, so the folder object outlives
    // the game that uses it.
    TempDir _dir;
    std::unique_ptr<Harness> game;
    // These four are borrowed from the running game and stay null until Start has filled them.
    DataManager* data = nullptr;
    UIManager* ui = nullptr;
    BuildingShop* shop = nullptr;
    PlayerManager* player = nullptr;
};

TEST_P(BuildingLoop, BuyPlaceFillAndCompleteALampPostPaysOnce) {
    Start();
    const BuildingData& lamp = data->Buildings().BuildingDatas.at(LampPost);
    const int level = data->GetLevelPlayer();
    // Were the reward to reach the next level, the level-up popup would come in between and the
    // closing checks on level and experience would not hold.
    ASSERT_LT(lamp.ExpReward, data->Levels().ExpRequired(level)) << "the reward stays below the next level";
    BuyLampPost();
    EXPECT_EQ(data->GetCoin(TypeCoin::Gold), StartGold) << "nothing is paid before the placement";
    Place();
    const float paid = StartGold - static_cast<float>(lamp.Price);
    EXPECT_EQ(data->GetCoin(TypeCoin::Gold), paid);
    // Read back from the save folder, not from the running game's memory.
    EXPECT_EQ(StoredPlayer(_dir.Path()).Gold, paid) << "the price is saved at once";

    // With 33 voxels the limit checked below comes to 36 taps.
    const int taps = FillByTaps();
    ASSERT_TRUE(IsFinished(data->GetAutoBuildingSaving(0))) << "after " << taps << " taps";
    // One tap per voxel, give or take a tap that lands as the view turns.
    EXPECT_LE(taps, static_cast<int>(lamp.ModelDefinition.Bits.size()) + 3);
    auto* complete = dynamic_cast<CompleteBuilding*>(ui->Top());
    ASSERT_NE(complete, nullptr) << "the completion popup is on top";
    game->Seconds(0.5f);
    EXPECT_EQ(complete->_expReward->GetText(), "经验值 +" + std::to_string(lamp.ExpReward));
    EXPECT_EQ(complete->_goldReward->GetText(), "+" + std::to_string(lamp.GoldReward));
    EXPECT_EQ(complete->_gemReward->GetText(), "+" + std::to_string(lamp.GemReward));
    const float rewarded = paid + static_cast<float>(lamp.GoldReward);
    // The reward is already in the balance while the popup is open, which is why closing it must
    // leave the amount alone.
    EXPECT_EQ(data->GetCoin(TypeCoin::Gold), rewarded);

    Press(*complete->_exit);
    game->Seconds(1.0f);
    EXPECT_EQ(ui->Stack().size(), 1u) << "back in the world";
    EXPECT_EQ(data->GetCoin(TypeCoin::Gold), rewarded) << "closing pays nothing more";
    // Start sets no gems, so the balance is expected to be the reward alone.
    EXPECT_EQ(data->GetCoin(TypeCoin::Gem), static_cast<float>(lamp.GemReward));
    EXPECT_EQ(data->UserData.Exp, lamp.ExpReward);
    EXPECT_EQ(data->GetLevelPlayer(), level);

    const auto report = Report();
    const auto& shown = report["game"]["player"];
    EXPECT_EQ(shown["buildings_placed"], 1);
    EXPECT_EQ(shown["gold"].get<float>(), rewarded);
    EXPECT_EQ(shown["exp"], lamp.ExpReward);
    const auto& building = report["game"]["construction"]["buildings"][0];
    EXPECT_EQ(building["id"], LampPost);
    EXPECT_EQ(building["complete"], true) << building.dump();
}

TEST_P(BuildingLoop, ACompletionThatReachesALevelShowsTheLevelUpAfterItAndPaysBothOnce) {
    Start();
    const BuildingData& lamp = data->Buildings().BuildingDatas.at(LampPost);
    const int level = data->GetLevelPlayer();
    // A few points short of the next level: the lamp post's experience reaches it.
    const int exp = data->Levels().ExpRequired(level) - lamp.ExpReward / 2;
    // If a level needed 100 points and the reward were 30, the player would start at 85 and reach
    // 115: one level up, with 15 points carried over.
    data->UserData.Exp = exp;
    BuyLampPost();
    Place();
    const int taps = FillByTaps();
    ASSERT_TRUE(IsFinished(data->GetAutoBuildingSaving(0))) << "after " << taps << " taps";
    auto* complete = dynamic_cast<CompleteBuilding*>(ui->Top());
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(data->GetLevelPlayer(), level + 1);
    // Both balances are taken between the two payments, so the level's own rewards can be checked
    // apart from the building's.
    const float afterCompletion = data->GetCoin(TypeCoin::Gold);
    const float gemsAfterCompletion = data->GetCoin(TypeCoin::Gem);
    EXPECT_EQ(afterCompletion, StartGold - static_cast<float>(lamp.Price) + static_cast<float>(lamp.GoldReward));

    game->Seconds(0.5f);
    Press(*complete->_exit);
    auto* levelUp = game->Scene().FindObjectOfType<PopupLevel>(true);
    ASSERT_TRUE(game->RunUntil([&] { return ui->Top() == levelUp; }, 120)) << "the level-up popup follows";
    // The popup can be on top before its exit button is active, and a press before that would not
    // close it.
    ASSERT_TRUE(game->RunUntil([&] { return levelUp->_exit->GetGameObject().ActiveInHierarchy(); }, 240));
    game->Seconds(1.0f);
    // The amounts are read while the popup is still open, then compared with the balance after it
    // has closed.
    const int gold = levelUp->AmountGoldAdd();
    const int gems = levelUp->AmountGemAdd();
    EXPECT_GT(gold + gems, 0) << "the level has rewards";
    Press(*levelUp->_exit);
    ASSERT_TRUE(game->RunUntil([&] { return ui->Stack().size() == 1; }, 600));
    // Two more seconds give a second announcement or a second payment time to show up.
    game->Seconds(2.0f);
    EXPECT_EQ(data->GetCoin(TypeCoin::Gold), afterCompletion + static_cast<float>(gold));
    EXPECT_EQ(data->GetCoin(TypeCoin::Gem), gemsAfterCompletion + static_cast<float>(gems));
    EXPECT_EQ(ui->Stack().size(), 1u) << "the level is announced once";
    // Reaching a level subtracts its requirement and keeps the surplus, so experience does not
    // fall back to zero.
    EXPECT_EQ(data->UserData.Exp, exp + lamp.ExpReward - data->Levels().ExpRequired(level));

    const auto report = Report();
    EXPECT_EQ(report["game"]["player"]["level"], level + 1);
    EXPECT_EQ(report["game"]["player"]["buildings_placed"], 1);
}

// Runs every test of the fixture once per scheme, with the label as the last part of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Schemes, BuildingLoop, ::testing::Values(Scheme{"touch", true}, Scheme{"keyboard", false}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace Brickvale::Testing
