/*
 * Runs the building shop inside a World scene and checks what it shows, selects, sells and
 * reports. The fixture first writes a small catalogue and a seeded player record to temporary
 * folders, then starts the game and replaces the shop's way into the placement preview with a
 * recorder. Tests open the shop, press its widgets directly or send clicks and taps to their
 * window positions, step frames, and read the result from cards, stack, player data and sent
 * analytics events. Buying only hands a building over; ChargeBuildingPlacement takes the payment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/ui/BasicWidgets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/input/DualTouchController.h"
#include "game/input/UIStackForController.h"
#include "game/player/PlayerManager.h"
#include "game/services/AdManager.h"
#include "game/ui/HouseAdScreen.h"
#include "game/services/ServiceSettings.h"
#include "game/state/BuildingPurchase.h"
#include "game/state/DataManager.h"
#include "game/ui/BuildingShop.h"
#include "game/ui/NotEnoughCoin.h"
#include "game/ui/CoinShortfall.h"
#include "game/ui/ShopBuildingItem.h"
#include "game/ui/TabBuilding.h"
#include "game/screens/UIManager.h"
#include "sdk/ads/AdNetwork.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {
namespace fs = std::filesystem;
using Testing::Harness;
using Testing::HarnessOptions;
using Testing::TempDir;

// A catalogue made for the shop: a hut with two free copies that rewards gold
// and gems, a tower rewarding gems only, a fountain priced in gems, a castle
// locked until level 5 that rewards nothing, and six sheds so that the "all"
// tab scrolls. No building is tagged for tab 4.
nlohmann::json Catalogue() {
    // Builds one catalogue record. The layer count fixes the block count the shop displays: a
    // layer is two rows of "PP", so four blocks, which makes the Hut's two layers 8 blocks and the
    // Tower's three layers 12. Experience is 10 plus the id, so the Hut's card reads "+10".
    auto entry = [](const std::string& name, int id, int level, int tag, const char* type, int gold, int gem, int free,
                    int price, const char* currency, int layers) {
        nlohmann::json model = {{"OffsetY", 0}, {"Palette", {{"P", "Planks"}}}, {"Layers", nlohmann::json::array()}};
        for (int y = 0; y < layers; ++y) model["Layers"].push_back({"PP", "PP"});
        return nlohmann::json{{"Name", name},          {"Id", id},        {"LevelUnlock", level}, {"Icon", ""},
                              {"TagIndex", tag},       {"TYPE_BUILDING", type}, {"GemReward", gem},
                              {"GoldReward", gold},    {"ExpReward", 10 + id}, {"AmountFree", free},
                              {"Price", price},        {"TypePrice", currency}, {"Model", model}};
    };
    nlohmann::json list = nlohmann::json::array();
    list.push_back(entry("Hut", 0, 1, 2, "_city", 100, 5, 2, 300, "Gold", 2));
    list.push_back(entry("Tower", 1, 1, 3, "_fame", 0, 4, 0, 300, "Gold", 3));
    list.push_back(entry("Fountain", 2, 1, 1, "_amusement", 50, 0, 0, 20, "Gem", 1));
    list.push_back(entry("Castle", 3, 5, 3, "_fame", 0, 0, 0, 100, "Gold", 4));
    // Ids 4 to 9 share tag 2 with the Hut, so tab 2 lists seven cards in the order 0, 4, 5, 6, 7,
    // 8, 9. Tests that scroll or that expect a given card index depend on this order.
    for (int id = 4; id < 10; ++id) list.push_back(entry("Shed " + std::to_string(id), id, 1, 2, "_city", 10, 0, 0, 50, "Gold", 1));
    return {{"BuildingDatas", list}};
}

// These must stay equal to the ids given in Catalogue(); the tests use them both to find cards and
// to read the player's counters.
constexpr int Hut = 0, Tower = 1, Fountain = 2, Castle = 3;

// What a test may vary about the player. The defaults give a level 1 player without money who has
// already been through the first visit to the shop, so a test names only the fields it depends on.
struct Seed {
    int Level = 1;
    float Gold = 0.0f;
    float Gem = 0.0f;
    bool FirstTimeClickBuildingShop = false;
};

// The shortfall popup's side of the contract: which currency it was told is missing, and by whom.
class RecordedShortfall : public UIStack, public CoinShortfall {
public:
    [[nodiscard]] int ShortfallScreenId() const override { return ID(); }
    void SetCoinNeed(TypeCoin typeCoin, Analytics::FROM openFrom) override { Needs.emplace_back(typeCoin, openFrom); }
    // One entry per call, in call order, so comparing the whole vector also proves that the popup
    // was told exactly once.
    std::vector<std::pair<TypeCoin, Analytics::FROM>> Needs;
};

// A returning player in the world with the shop's catalogue. The placement
// preview is not part of this scene: the shop's hook into it records which
// building it was handed and, like the preview, sends the stack home and puts
// the player in preview mode.
class BuildingShopTest : public ::testing::Test {
protected:
    // Puts the content folder and the player record in place before the harness starts the game,
    // then waits for the play screen to reach the top of the stack before touching the shop. It
    // can be called again within one test, provided TearDown ran in between: the copy below starts
    // from the current content folder, which must not be the previous run's temporary one.
    void Start(const Seed& seed, bool touch = false) {
        _dir = std::make_unique<TempDir>();
        _content = std::make_unique<TempDir>();
        fs::copy(Engine::ContentFolder(), _content->Path(), fs::copy_options::recursive);
        // Overwrites only the building catalogue in the copied content. The stream is a temporary,
        // so the file is flushed and closed at the end of this statement, before the game can read
        // it.
        std::ofstream(_content->Path() / "catalogues" / "buildings.json") << Catalogue().dump(2);
        Engine::SetContentFolder(_content->Path());

        UserData record;
        record.NameUser = "Builder";
        record.FirstTimePlayGame = false;
        record.FirstTimeClickBuildingShop = seed.FirstTimeClickBuildingShop;
        record.Level = seed.Level;
        record.Gold = seed.Gold;
        record.Gem = seed.Gem;
        for (int id = 0; id < 12; ++id) record.ItemDatas.push_back({id, "", 100});
        Testing::SeedPlayerRecord(_dir->Path(), record);
        HarnessOptions options;
        options.DataDir = _dir->Path();
        options.Touch = touch;
        game = std::make_unique<Harness>("World", options);
        ASSERT_TRUE(Testing::WaitForTracker(*game));
        data = DataManager::Instance();
        ui = game->Scene().FindObjectOfType<UIManager>(true);
        shop = game->Scene().FindObjectOfType<BuildingShop>(true);
        player = game->Scene().FindObjectOfType<PlayerManager>(true);
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(game->RunUntil([this] { return dynamic_cast<UIStackForController*>(ui->Top()) != nullptr; }, 1200));
        game->Frames(2);
        // No interstitial unless a test asks for one.
        AdManager::Instance()->doneAdsInterval = false;
        // The choice is read before the stack goes home, so handedOver holds what was selected at
        // the moment of purchase. An empty handedOver therefore means the shop refused the sale.
        shop->SetEnterPlacementPreview([this] {
            handedOver.push_back(shop->GetCurrentBuilding());
            ui->GoHome();
            player->SetCurrentAction(CurrentAction::PreviewBuilding);
        });
    }

    // The game goes first, while its folders still exist, and then the content override is dropped
    // so that the next Start copies the regular content. A second call is harmless, because
    // resetting an empty pointer does nothing; the test that loops over two balances relies on
    // that.
    void TearDown() override {
        game.reset();
        Engine::SetContentFolder({});
    }

    void Open() {
        ui->PushUIToStack(shop->ID());
        game->Frames(2);
        ASSERT_EQ(ui->Top(), shop);
    }
    // Presses the tab's own button instead of calling the shop, so the button's wiring is tested
    // as well. An id without a tab makes at() throw.
    void ShowTab(int id) {
        shop->_tabBuilding.at(static_cast<std::size_t>(id))->_button->Press();
        game->Frames(1);
    }
    // The card of building `id` in the current list.
    ShopBuildingItem* CardOf(int id) {
        // Searches the list as it is now and gives null for a building the current tab does not
        // show. Look a card up again after changing tabs rather than keeping the pointer, since
        // the new tab has its own list.
        for (ShopBuildingItem* item : shop->Items())
            if (item->ID == id) return item;
        return nullptr;
    }
    void Select(int id) {
        // Checked before the dereference below. A fatal assertion leaves only this helper, so the
        // calling test still runs on after the failure is recorded.
        ASSERT_NE(CardOf(id), nullptr) << "building " << id << " is not listed";
        CardOf(id)->_select->Press();
        game->Frames(1);
    }
    // Keeps the order of the cards, so comparing the result checks sorting as well as membership.
    std::vector<int> Listed() {
        std::vector<int> ids;
        for (ShopBuildingItem* item : shop->Items()) ids.push_back(item->ID);
        return ids;
    }
    // Returns a copy, which lets a test hold the counters from before an action and compare them
    // with a fresh call afterwards.
    Building Counters(int id) { return data->GetListBuildingUnlocksByCondition(id).at(0); }
    // Gives the parameters of the shop's events in the order they were sent, from the start of the
    // game and not since the last call. To see what one action sent, take the size first and
    // compare it afterwards.
    std::vector<std::vector<Sdk::EventParameter>> BuildingEvents() {
        std::vector<std::vector<Sdk::EventParameter>> params;
        for (const auto& e : Testing::SentEvents(*game, "building_system")) params.push_back(e.Params);
        return params;
    }
    std::vector<Sdk::EventParameter> LastBuildingEvent() {
        const auto events = BuildingEvents();
        // With nothing sent yet the result is an empty list, so a comparison fails normally
        // instead of reading the back of an empty vector.
        return events.empty() ? std::vector<Sdk::EventParameter>{} : events.back();
    }
    Engine::Platform& Platform() { return *game->Runtime().Services().Get<Engine::Platform>(); }
    // Where the player sees a widget, in window pixels.
    glm::vec2 On(const Engine::Component& widget) {
        auto* rect = widget.GetComponent<Engine::RectTransform>();
        return rect->WindowBounds(*rect->RootCanvas()).Center();
    }
    // 1 is the top of the list and 0 the bottom, so scrolling down lowers the value.
    float ListPosition() { return shop->_scrollRectItemCollection->verticalNormalizedPosition(); }
    // Asks whether the object is active together with its parents, and treats null as not visible.
    // Tests that care only about an object's own switch, such as the currency icons, read
    // ActiveSelf instead.
    bool Visible(const Engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

    // Declared before the game so that they outlive it: members are destroyed in reverse order,
    // and the running game uses both folders.
    std::unique_ptr<TempDir> _dir;
    std::unique_ptr<TempDir> _content;
    std::unique_ptr<Harness> game;
    // These four point into the running game and are not owned here. They are valid from Start
    // until TearDown, and a second Start sets them anew.
    DataManager* data = nullptr;
    UIManager* ui = nullptr;
    BuildingShop* shop = nullptr;
    PlayerManager* player = nullptr;
    // Grows by one with each building handed to the preview. Start does not clear it, so a test
    // that starts twice has to.
    std::vector<int> handedOver;
};

TEST_F(BuildingShopTest, OpensOnTabZeroWithEveryBuildingAndTheFirstCardSelected) {
    Start({});
    Open();
    EXPECT_EQ(Listed(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(shop->CurrentTabBuiding(), 0);
    EXPECT_EQ(shop->CurrentItemIndex(), 0);
    EXPECT_TRUE(CardOf(Hut)->IsSelected());
    EXPECT_TRUE(Visible(CardOf(Hut)->_highlight));
    EXPECT_TRUE(Visible(shop->_tabBuilding[0]->Highlight));
    // Two layers of four blocks. The same 8 comes back below as the size of the model's Bits.
    EXPECT_EQ(shop->_amountBlock->GetText(), "8");
    EXPECT_EQ(shop->_previewName->GetText(), "Hut");
    EXPECT_FLOAT_EQ(ListPosition(), 1.0f);

    // Every card names its building, its experience and unlock level, and counts had "/" owned.
    ShopBuildingItem& hut = *CardOf(Hut);
    EXPECT_EQ(hut._name->GetText(), "Hut");
    EXPECT_EQ(hut._expReward->GetText(), "+10");
    EXPECT_EQ(hut._level->GetText(), "等级1");
    // None placed out of two: the free copies already count as owned, before anything is bought.
    EXPECT_EQ(hut._amountFree->GetText(), "0/2");
    EXPECT_TRUE(Visible(hut._amountFreeFrame));
    EXPECT_TRUE(Visible(hut._tagNew)) << "never built";
    EXPECT_TRUE(Visible(hut._freeCopies));
    EXPECT_EQ(hut._freeCopiesText->GetText(), "免费×2");
    EXPECT_FALSE(Visible(hut._lockItem));

    // The preview asks the shop about the choice.
    EXPECT_EQ(shop->GetCurrentBuilding(), Hut);
    EXPECT_EQ(shop->GetNameCurrentBuilding(), "Hut");
    EXPECT_EQ(shop->GetCurrentTab(), Analytics::TYPE_BUILDING::_city);
    ASSERT_NE(shop->GetModelDefinition(), nullptr);
    EXPECT_EQ(shop->GetModelDefinition()->Bits.size(), 8u);
}

TEST_F(BuildingShopTest, CardsShowGoldOverGemsAndPlusZeroWithoutRewards) {
    Start({});
    Open();
    struct Case {
        int id;
        // The Hut rewards 100 gold and 5 gems but its card has room for one reward, and gold wins.
        // The Tower has no gold, so its 4 gems show. The Castle rewards neither and falls back to
        // "+0" with the gold icon.
        const char* text;
        bool gold;
    } cases[] = {{Hut, "+100", true}, {Tower, "+4", false}, {Fountain, "+50", true}, {Castle, "+0", true}};
    for (const Case& c : cases) {
        ShopBuildingItem& card = *CardOf(c.id);
        EXPECT_EQ(card._coinReward->GetText(), c.text) << c.id;
        EXPECT_EQ(card._iconGold->ActiveSelf(), c.gold) << c.id;
        EXPECT_EQ(card._iconGem->ActiveSelf(), !c.gold) << c.id;
    }
}

TEST_F(BuildingShopTest, FreeCopiesBuildWithoutACurrencyIconOrAnyCounterChange) {
    // Zero gold on purpose: the Hut is priced at 300, so only its free copies can let the purchase
    // through.
    Start({.Gold = 0.0f});
    Open();
    EXPECT_EQ(shop->_textPurchase->GetText(), "现在建造");
    EXPECT_FALSE(shop->_iconPurchaseGold->ActiveSelf());
    EXPECT_FALSE(shop->_iconPurchaseGem->ActiveSelf());
    EXPECT_FALSE(shop->_lockBuyBuilding->ActiveSelf());

    const Building before = Counters(Hut);
    shop->_purchase->Press();
    game->Frames(1);
    EXPECT_EQ(handedOver, (std::vector<int>{Hut})) << "no balance is needed for a free copy";
    const Building after = Counters(Hut);
    // Pressing the button leaves the counters alone: two owned, two free, none placed. If the shop
    // counted the copy here, a preview left without placing would lose it.
    EXPECT_EQ(after.AmountBuildingOwn, before.AmountBuildingOwn);
    EXPECT_EQ(after.AmountFreeRemaining, 2);
    EXPECT_EQ(after.AmountHadBuilding, 0);
    EXPECT_TRUE(Visible(shop->_handTouchAnimation));
    EXPECT_EQ(LastBuildingEvent(), (std::vector<Sdk::EventParameter>{{"name_building", "Hut"},
                                                                       {"type_building", "_city"},
                                                                       {"action_type", "_action"},
                                                                       {"action_name", "_confirm_build"}}));

    // Placing it uses up a free copy and costs nothing.
    EXPECT_TRUE(ChargeBuildingPlacement(*data, Hut));
    EXPECT_EQ(Counters(Hut).AmountFreeRemaining, 1);
    EXPECT_EQ(Counters(Hut).AmountHadBuilding, 1);
    // Owned stays at 2, because a free copy was already included in it; only the free and placed
    // counters move, 2 to 1 and 0 to 1.
    EXPECT_EQ(Counters(Hut).AmountBuildingOwn, 2);
    EXPECT_EQ(data->GetCoin(TypeCoin::Gold), 0.0f);
}

// A copy costing 300 gold: one gold short opens the shortfall, exactly enough
// starts the preview. The copy is counted and paid once, when it is placed; a
// preview left without placing costs nothing.
TEST_F(BuildingShopTest, ThreeHundredGoldBuysWhatTwoHundredNinetyNineCannot) {
    // The two balances sit on either side of the Tower's price. Both are whole numbers that a
    // float holds exactly, so the equality checks on gold need no tolerance.
    for (const float gold : {299.0f, 300.0f}) {
        SCOPED_TRACE(gold);
        // Left over from the previous round otherwise, since the fixture object is the same for
        // both balances.
        handedOver.clear();
        Start({.Gold = gold});
        Open();
        Select(Tower);
        EXPECT_EQ(shop->_textPurchase->GetText(), "现在建造\n300");
        EXPECT_TRUE(shop->_iconPurchaseGold->ActiveSelf());
        EXPECT_FALSE(shop->_iconPurchaseGem->ActiveSelf());
        const std::uint64_t toasts = Platform().ToastCount();
        const Building before = Counters(Tower);

        shop->_purchase->Press();
        game->Frames(1);
        const Building after = Counters(Tower);
        EXPECT_EQ(after.AmountBuildingOwn, before.AmountBuildingOwn) << "nothing is counted before the placement pays";
        EXPECT_EQ(data->GetCoin(TypeCoin::Gold), gold) << "nor charged";
        if (gold < 300.0f) {
            EXPECT_TRUE(handedOver.empty());
            auto* shortfall = dynamic_cast<NotEnoughCoin*>(ui->Top());
            ASSERT_NE(shortfall, nullptr) << "the shortfall popup opens";
            EXPECT_EQ(shortfall->TypeCoin(), TypeCoin::Gold);
            // The entry just below the top of the stack.
            EXPECT_EQ(ui->Stack().at(ui->Stack().size() - 2), shop) << "over the shop, which stays open";
            // With a popup available the shortfall is not also told by a toast, so the count stays
            // where it was before the press.
            EXPECT_EQ(Platform().ToastCount(), toasts);
            EXPECT_FALSE(Visible(shop->_handTouchAnimation));
        } else {
            EXPECT_EQ(handedOver, (std::vector<int>{Tower}));
            EXPECT_EQ(Platform().ToastCount(), toasts);
            // The placement pays: the price once, the bought copy once.
            EXPECT_TRUE(ChargeBuildingPlacement(*data, Tower));
            EXPECT_EQ(data->GetCoin(TypeCoin::Gold), 0.0f);
            // Unlike a free copy, a paid one raises the owned count as well as the placed count.
            EXPECT_EQ(Counters(Tower).AmountBuildingOwn, before.AmountBuildingOwn + 1);
            EXPECT_EQ(Counters(Tower).AmountHadBuilding, before.AmountHadBuilding + 1);
            // Reads the record back from the player's folder, not from the running game, so this
            // fails if the charge stays in memory only.
            EXPECT_EQ(Testing::StoredPlayer(_dir->Path()).Gold, 0.0f) << "the price is saved at once";
            // A second placement it cannot pay for changes nothing.
            EXPECT_FALSE(ChargeBuildingPlacement(*data, Tower));
            EXPECT_EQ(Counters(Tower).AmountBuildingOwn, before.AmountBuildingOwn + 1);
            EXPECT_EQ(Counters(Tower).AmountHadBuilding, before.AmountHadBuilding + 1);
        }
        // Ends this round by hand so that the next Start finds the regular content folder. The
        // framework calls TearDown once more after the last round.
        TearDown();
    }
}

TEST_F(BuildingShopTest, AShortfallOpensThePopupForTheMissingCurrency) {
    // One gem short of the Fountain's 20, with plenty of gold, so the shop must check the currency
    // the building is priced in. The same shortfall is then met three ways: without a popup, with
    // the recording popup, and with the scene's own.
    Start({.Gold = 1000.0f, .Gem = 19.0f});
    Open();
    // Without a popup in the scene the player is told by a toast.
    CoinShortfall* scenePopup = shop->_notEnoughCoin;
    ASSERT_NE(scenePopup, nullptr);
    // The scene's popup is kept in scenePopup and put back further down for the last part of the
    // test.
    shop->_notEnoughCoin = nullptr;
    Select(Fountain);
    EXPECT_EQ(shop->_textPurchase->GetText(), "现在建造\n20");
    EXPECT_TRUE(shop->_iconPurchaseGem->ActiveSelf());
    EXPECT_FALSE(shop->_iconPurchaseGold->ActiveSelf());
    shop->_purchase->Press();
    EXPECT_EQ(Platform().LastToast(), "你需要更多钻石");

    Engine::GameObject& object = game->Scene().CreateObject("NotEnoughCoin", &ui->GetGameObject());
    object.SetActive(false);
    auto& popup = object.AddComponent<RecordedShortfall>();
    // The id is the list's size before the append on the next line, so it equals the popup's index
    // there. Swapping the two lines would make the id one too high.
    popup.Init(ui, static_cast<int>(ui->_prefabUIStack.size()));
    ui->_prefabUIStack.push_back(&popup);
    shop->_notEnoughCoin = &popup;
    shop->_purchase->Press();
    EXPECT_EQ(ui->Top(), &popup);
    EXPECT_EQ(ui->Stack().at(ui->Stack().size() - 2), shop) << "over the shop";
    EXPECT_EQ(popup.Needs, (std::vector<std::pair<TypeCoin, Analytics::FROM>>{{TypeCoin::Gem,
                                                                                 Analytics::FROM::_building_shop}}));
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(data->GetCoin(TypeCoin::Gem), 19.0f);

    // The scene's own popup, over the shop; closing it brings the shop back.
    ui->PopUIToStack();
    game->Frames(1);
    ASSERT_EQ(ui->Top(), shop);
    shop->_notEnoughCoin = scenePopup;
    // Without selecting again, the press would be for the Hut, whose free copies need no gems.
    Select(Fountain);  // coming back, the shop shows its first card again
    shop->_purchase->Press();
    game->Frames(1);
    auto* shortfall = dynamic_cast<NotEnoughCoin*>(ui->Top());
    ASSERT_NE(shortfall, nullptr);
    EXPECT_EQ(shortfall->TypeCoin(), TypeCoin::Gem);
    EXPECT_EQ(shortfall->OpenFrom(), Analytics::FROM::_building_shop);
    shortfall->Exit();
    game->Seconds(0.3f);
    EXPECT_EQ(ui->Top(), shop);
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(data->GetCoin(TypeCoin::Gem), 19.0f);
}

TEST_F(BuildingShopTest, ALockedCardLooksLockedAndCannotBeBought) {
    // One level below the Castle's unlock level, and far more gold than its price of 100, so
    // nothing but the lock can stop the purchase.
    Start({.Level = 4, .Gold = 1000.0f});
    Open();
    ShopBuildingItem& castle = *CardOf(Castle);
    EXPECT_FALSE(castle.IsUnlocked());
    EXPECT_TRUE(Visible(castle._lockItem));
    EXPECT_FALSE(Visible(castle._amountFreeFrame));
    EXPECT_FALSE(Visible(castle._tagNew)) << "not new before it can be built";
    EXPECT_EQ(castle._level->GetText(), "等级5");
    // Compares the sum of the three colour channels, so the locked icon has to be darker than an
    // unlocked one without fixing an exact shade.
    EXPECT_LT(castle._iconGlyph->Color.r + castle._iconGlyph->Color.g + castle._iconGlyph->Color.b,
              CardOf(Hut)->_iconGlyph->Color.r + CardOf(Hut)->_iconGlyph->Color.g + CardOf(Hut)->_iconGlyph->Color.b)
        << "greyed";

    Select(Castle);
    EXPECT_EQ(shop->_textPurchase->GetText(), "解锁在等级5");
    EXPECT_TRUE(shop->_lockBuyBuilding->ActiveSelf());
    EXPECT_FALSE(shop->_iconPurchaseGold->ActiveSelf());
    EXPECT_FALSE(Visible(castle._highlightBackground)) << "only an unlocked card lights its background";
    const Building before = Counters(Castle);
    // Counted after the selection, because selecting a card sends an event of its own.
    const std::size_t events = BuildingEvents().size();
    shop->_purchase->Press();
    game->Frames(1);
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(Counters(Castle).AmountBuildingOwn, before.AmountBuildingOwn);
    EXPECT_EQ(BuildingEvents().size(), events) << "no _confirm_build";
    EXPECT_EQ(data->GetCoin(TypeCoin::Gold), 1000.0f);
}

TEST_F(BuildingShopTest, TabsListByTagAndReportTheirKind) {
    Start({});
    Open();
    // Tab 0 is already open, so the cases start elsewhere and come back to it last. That return
    // also leaves tab 0 showing for the check after the loop. A null type marks the tab that
    // reports no kind.
    struct Case {
        int tab;
        std::vector<int> ids;
        const char* type;
    } cases[] = {{2, {0, 4, 5, 6, 7, 8, 9}, "_city"}, {3, {1, 3}, "_fame"}, {1, {2}, "_amusement"}, {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, nullptr}};
    int previous = 0;
    for (const Case& c : cases) {
        const std::size_t events = BuildingEvents().size();
        ShowTab(c.tab);
        EXPECT_EQ(shop->CurrentTabBuiding(), c.tab);
        EXPECT_EQ(Listed(), c.ids) << c.tab;
        EXPECT_EQ(shop->CurrentItemIndex(), 0);
        EXPECT_TRUE(shop->Items().front()->IsSelected());
        EXPECT_TRUE(Visible(shop->_tabBuilding[static_cast<std::size_t>(c.tab)]->Highlight));
        EXPECT_FALSE(Visible(shop->_tabBuilding[static_cast<std::size_t>(previous)]->Highlight));
        const auto sent = BuildingEvents();
        // A tab of a kind reports it; then the first card reports its selection.
        if (c.type) {
            ASSERT_EQ(sent.size(), events + 2);
            // The old count is the index of the first new event, which is the tab's kind; the
            // selection of the first card follows at the next index.
            EXPECT_EQ(sent[events], (std::vector<Sdk::EventParameter>{{"name_building", ""},
                                                                       {"type_building", c.type},
                                                                       {"action_type", "_action"},
                                                                       {"action_name", "_select_type_building"}}));
        } else {
            ASSERT_EQ(sent.size(), events + 1) << "tab 0 reports no kind";
        }
        EXPECT_EQ(sent.back().back(), (Sdk::EventParameter{"action_name", "_select_building"}));
        previous = c.tab;
    }
    // The tab shown already: nothing is rebuilt.
    const std::vector<ShopBuildingItem*> cards = shop->Items();
    shop->SetCurrentTabBuiding(0);
    // Compares the card pointers themselves, so cards rebuilt with the same content would fail.
    EXPECT_EQ(shop->Items(), cards);
}

TEST_F(BuildingShopTest, AnEmptyTabListsNothingAndKeepsTheDetail) {
    Start({.Gold = 1000.0f});
    Open();
    // Chosen so that the detail kept on the empty tab can be told apart from the default Hut:
    // "Tower" and 12 blocks instead of 8.
    Select(Tower);
    ShowTab(4);
    EXPECT_TRUE(shop->Items().empty());
    EXPECT_EQ(shop->_content->Children().size(), 0u);
    EXPECT_EQ(shop->_previewName->GetText(), "Tower");
    EXPECT_EQ(shop->_amountBlock->GetText(), "12");
    EXPECT_EQ(shop->GetModelDefinition(), nullptr) << "nothing is chosen";
    EXPECT_EQ(shop->GetCurrentBuilding(), -1);
    // The player has 1000 gold, yet without a chosen building the button does nothing. The last
    // event below is still the tab's own, so neither a selection nor a confirmation was sent.
    shop->_purchase->Press();
    game->Frames(1);
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(LastBuildingEvent(), (std::vector<Sdk::EventParameter>{{"name_building", ""},
                                                                       {"type_building", "_others"},
                                                                       {"action_type", "_action"},
                                                                       {"action_name", "_select_type_building"}}));
}

TEST_F(BuildingShopTest, ReturningAfterAnInterstitialShowsCardZeroAtTheTopOfTheSameTab) {
    Start({.Gold = 1000.0f});
    Open();
    ShowTab(2);
    Select(7);
    // Starts from the bottom, so the return to the top can be seen as a movement.
    shop->_scrollRectItemCollection->SetVerticalNormalizedPosition(0.0f);
    shop->_goBack->Press();
    game->Frames(2);
    ASSERT_NE(ui->Top(), shop);
    EXPECT_EQ(LastBuildingEvent(), (std::vector<Sdk::EventParameter>{{"action_type", "_end"}}));

    auto* network = game->Runtime().Services().Get<Sdk::AdNetwork>();
    // The ad screen lives in the persistent scene, so a search of the World scene would not be the
    // place to find it.
    auto* house = game->Runtime().Scenes().PersistentScene().FindObjectOfType<HouseAdScreen>();
    ASSERT_NE(house, nullptr);
    AdManager::Instance()->doneAdsInterval = true;
    const std::string unit = game->Runtime().Services().Get<ServiceSettings>()->Ads.InterstitialUnit;
    // The ad has to be loaded before the shop opens, or there would be nothing to show at that
    // moment.
    ASSERT_TRUE(game->RunUntil([&] { return network->IsInterstitialReady(unit); }));
    Open();
    ASSERT_TRUE(house->FullscreenShown()) << "the shop's opening shows an interstitial";
    // Building 7 is the fifth card of tab 2, hence index 4. The reset to card 0 waits until the ad
    // has been closed.
    EXPECT_EQ(shop->CurrentItemIndex(), 4) << "nothing changes while the ad shows";
    ASSERT_TRUE(game->RunUntil([&] { return house->CloseButton()->GetGameObject().ActiveInHierarchy(); }));
    const glm::vec2 close = On(*house->CloseButton());
    game->Click(close.x, close.y);
    ASSERT_FALSE(house->FullscreenShown());

    EXPECT_EQ(shop->CurrentTabBuiding(), 2);
    EXPECT_EQ(shop->CurrentItemIndex(), 0);
    EXPECT_TRUE(shop->Items().front()->IsSelected());
    EXPECT_FALSE(CardOf(7)->IsSelected());
    EXPECT_EQ(shop->_previewName->GetText(), "Hut");
    // Taken right after the close, when the list has barely left the bottom; 25 frames later it
    // has arrived at the top.
    EXPECT_LT(ListPosition(), 0.5f) << "the list glides up";
    game->Frames(25);
    EXPECT_FLOAT_EQ(ListPosition(), 1.0f);
}

// The keyboard scheme: B opens, the mouse picks a tab, the wheel scrolls, a
// click selects and buys; Escape closes.
TEST_F(BuildingShopTest, KeyboardAndMouseOpenScrollSelectAndBuy) {
    Start({.Gold = 1000.0f});
    game->PressKey(Engine::Key::B);
    game->Frames(2);
    ASSERT_EQ(ui->Top(), shop);
    EXPECT_TRUE(player->isInteracting) << "the cursor is free for the panel";
    game->PressKey(Engine::Key::Escape);
    game->Frames(2);
    EXPECT_NE(ui->Top(), shop);
    EXPECT_EQ(LastBuildingEvent(), (std::vector<Sdk::EventParameter>{{"action_type", "_end"}}));
    EXPECT_FALSE(player->isInteracting);
    game->PressKey(Engine::Key::B);
    game->Frames(2);
    ASSERT_EQ(ui->Top(), shop);

    const glm::vec2 tab = On(*shop->_tabBuilding[2]->_button);
    game->Click(tab.x, tab.y);
    ASSERT_EQ(shop->CurrentTabBuiding(), 2);
    // Lets the list finish its glide to the top after the tab change, so that the scroll below
    // starts from a known position.
    game->Frames(25);
    ASSERT_FLOAT_EQ(ListPosition(), 1.0f);
    const glm::vec2 list = On(*shop->_scrollRectItemCollection);
    // The pointer is placed over the list first, since the wheel is meant to act on what lies
    // beneath it.
    game->MouseMoveTo(list.x, list.y);
    game->Scroll(-4.0f);
    game->Frames(2);
    const float scrolled = ListPosition();
    EXPECT_LT(scrolled, 1.0f) << "the wheel scrolls the list down";
    game->Scroll(-20.0f);
    game->Frames(2);
    EXPECT_LT(ListPosition(), scrolled);

    // The last row has come into view.
    ShopBuildingItem* shed = CardOf(9);
    ASSERT_NE(shed, nullptr);
    const glm::vec2 card = On(*shed);
    auto* viewport = shop->_scrollRectItemCollection->Viewport;
    // The click goes to a window position, so the card's centre has to lie inside the visible part
    // of the list; otherwise the click would not land on the card.
    ASSERT_TRUE(viewport->WindowBounds(*viewport->RootCanvas()).Contains(card));
    game->Click(card.x, card.y);
    EXPECT_TRUE(shed->IsSelected());
    EXPECT_EQ(shop->_textPurchase->GetText(), "现在建造\n50");
    const glm::vec2 buy = On(*shop->_purchase);
    game->Click(buy.x, buy.y);
    EXPECT_EQ(handedOver, (std::vector<int>{9}));
    EXPECT_EQ(shop->GetNameCurrentBuilding(), "Shed 9");
    EXPECT_EQ(data->GetCoin(TypeCoin::Gold), 1000.0f) << "the placement charges, not the shop";
}

// The touch scheme: the play screen's shop button (with its first-visit hand),
// a tab, a flick of the list, a card and the build button; the preview's
// first tap on the world takes the placement hint away.
TEST_F(BuildingShopTest, TouchOpensTheShopFromThePlayScreenAndBuys) {
    // The one test that starts with the first-visit flag set and with touch controls, which the
    // hand on the shop button and the on-screen button need.
    Start({.Gold = 1000.0f, .FirstTimeClickBuildingShop = true}, true);
    auto* controller = game->Scene().FindObjectOfType<DualTouchController>(true);
    auto* screen = game->Scene().FindObjectOfType<UIStackForController>(true);
    ASSERT_TRUE(Visible(&controller->_buttonBuildingShop->GetGameObject()));
    EXPECT_TRUE(Visible(screen->_handSelect));
    EXPECT_TRUE(Visible(screen->_redPointBuildingShop)) << "no building has been built yet";

    const glm::vec2 button = On(*controller->_buttonBuildingShop);
    game->Tap(button.x, button.y);
    game->Frames(1);
    ASSERT_EQ(ui->Top(), shop);
    EXPECT_FALSE(data->UserData.FirstTimeClickBuildingShop);
    EXPECT_FALSE(Testing::StoredPlayer(_dir->Path()).FirstTimeClickBuildingShop) << "saved at once";
    const auto opened = Testing::SentEvents(*game, "building_system");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front().Params, (std::vector<Sdk::EventParameter>{{"action_type", "_start"}}));

    // A finger flick scrolls the list, which glides on after the finger lifts.
    const glm::vec2 list = On(*shop->_scrollRectItemCollection);
    // The finger travels 150 pixels along the list. The position is read at the moment it lifts
    // and again five frames later, so a further drop can come only from the glide.
    game->Drag(0, list.x, list.y + 100.0f, list.x, list.y - 50.0f, 10);
    const float lifted = ListPosition();
    EXPECT_LT(lifted, 1.0f);
    game->Frames(5);
    EXPECT_LT(ListPosition(), lifted) << "inertia";
    // Gives the glide time to run out before the next taps.
    game->Frames(120);

    const glm::vec2 tab = On(*shop->_tabBuilding[3]->_button);
    game->Tap(tab.x, tab.y);
    ASSERT_EQ(shop->CurrentTabBuiding(), 3);
    const glm::vec2 card = On(*CardOf(Tower));
    game->Tap(card.x, card.y);
    EXPECT_TRUE(CardOf(Tower)->IsSelected());
    const glm::vec2 buy = On(*shop->_purchase);
    game->Tap(buy.x, buy.y);
    EXPECT_EQ(handedOver, (std::vector<int>{Tower}));
    EXPECT_TRUE(Visible(shop->_handTouchAnimation));

    // Home again, the shop button's hand is gone and the placement hint waits for the first tap.
    ASSERT_NE(ui->Top(), shop);
    game->Frames(2);
    EXPECT_FALSE(Visible(screen->_handSelect));
    // A tap outside the shop, which has already closed; the hint was still visible until now.
    game->Tap(640.0f, 420.0f);
    game->Frames(2);
    EXPECT_FALSE(Visible(shop->_handTouchAnimation));
}

}  // namespace
}  // namespace Brickvale
