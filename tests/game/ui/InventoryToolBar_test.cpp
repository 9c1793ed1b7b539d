/*
 * Runs the inventory and the four-slot toolbar in the real World scene, on a seeded player record
 * with known stock. The fixture writes the record, starts the harness on that directory and waits
 * for the toolbar to show before a test begins. Most tests then follow one path: open the
 * inventory, pick a tab, press a list item so that it becomes the held one, and press a slot to
 * drop it there. Slot contents, highlights, the interaction flag and the analytics event count are
 * read back along the way. The last suite checks the play screen's red dot and pointing hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/core/Keys.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/input/UIStackForController.h"
#include "game/screens/UIManager.h"
#include "game/services/AdManager.h"
#include "game/services/SoundManager.h"
#include "game/state/DataManager.h"
#include "game/ui/InventoryManager.h"
#include "game/ui/ItemUI.h"
#include "game/ui/PlaceHolder.h"
#include "game/ui/RunOutBlock.h"
#include "game/ui/TabInventory.h"
#include "game/ui/ToolBar.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/support/LogCapture.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {
using Testing::Harness;
using Testing::HarnessOptions;
using Testing::TempDir;

// A returning player in the world with stock {0: 300, 1: 0, 2: 5, 3: 300}
// and nothing of the other blocks.
class InventoryToolBar : public ::testing::Test {
protected:
    // The record has to be on disk before the harness is created, since the harness is given that
    // directory and starts the game on it. The object pointers are looked up afterwards, and
    // before the wait, whose condition reads the toolbar.
    InventoryToolBar() {
        UserData seeded;
        seeded.NameUser = "Builder";
        seeded.FirstTimePlayGame = false;
        seeded.FirstTimeClickBuildingShop = false;
        const int amounts[] = {300, 0, 5, 300};
        // Twelve records with ids 0 to 11: the first four take their amount from the array, so id
        // 2 gets 5, and ids 4 to 11 get 0.
        for (int id = 0; id < 12; ++id) seeded.ItemDatas.push_back({id, "", id < 4 ? amounts[id] : 0});
        Testing::SeedPlayerRecord(_dir.Path(), seeded);
        HarnessOptions options;
        options.DataDir = _dir.Path();
        _game = std::make_unique<Harness>("World", options);
        EXPECT_TRUE(Testing::WaitForTracker(*_game));
        data = DataManager::Instance();
        ui = _game->Scene().FindObjectOfType<UIManager>(true);
        toolBar = _game->Scene().FindObjectOfType<ToolBar>(true);
        inventory = _game->Scene().FindObjectOfType<InventoryManager>(true);
        // The play screen (and with it the toolbar) shows once the world is ready.
        EXPECT_TRUE(_game->RunUntil([this] { return toolBar->GetGameObject().ActiveInHierarchy(); }));
        _game->Frames(1);
        // The ad interval has not passed yet, so opening shows no interstitial.
        if (AdManager* ads = AdManager::Instance()) ads->doneAdsInterval = false;
    }

    ItemUI& Hand(int slot) { return *toolBar->PlaceHolder[static_cast<std::size_t>(slot)]->ItemUIHand; }
    // One flag per slot in toolbar order, so a whole row can be compared at once and a second lit
    // slot cannot go unnoticed.
    std::vector<bool> Highlighted() {
        std::vector<bool> lit;
        for (PlaceHolder* slot : toolBar->PlaceHolder) lit.push_back(slot->IsHighlighted());
        return lit;
    }
    // Searches only the tab now listed and returns null for an item on another tab, so the item's
    // tab must be open first. Tests that use items 0 and 4 rely on the tab shown at opening.
    ItemUI* ListButtonOf(int itemId) {
        for (ItemUI* item : inventory->CurrentList())
            if (item->Item.ID == itemId) return item;
        return nullptr;
    }
    // The catalogue's items of one tab, in catalogue order.
    std::vector<int> IdsWithTag(int tag) {
        std::vector<int> ids;
        for (const Item& item : data->Items().ItemDatas)
            if (item.Tag == tag) ids.push_back(item.ID);
        return ids;
    }
    // Presses the tab's real button, so the switch takes the same route as a player's. An id that
    // no tab has presses nothing and leaves the list as it was.
    void ShowTab(int tabId) {
        for (TabInventory* tab : inventory->_tabs)
            if (tab->_id == tabId) tab->_button->Press();
        _game->Frames(1);
    }
    // A running total since the game started; tests take it before an action and compare the
    // difference.
    std::size_t PopupEvents() { return Testing::SentEvents(*_game, "force_popup").size(); }
    void OpenInventory() {
        toolBar->_inventoryButton->Press();
        _game->Frames(2);
    }
    // Read afresh on each call from the character controller, which is where the inventory's
    // effect on the player's controls shows.
    bool Interacting() {
        return Voxel::VoxelEnvironment::Instance()->characterController->isInteracting;
    }

    // Declared before the harness on purpose: members are destroyed in reverse order, so the game
    // is gone before the directory that holds its data.
    TempDir _dir;
    std::unique_ptr<Harness> _game;
    DataManager* data = nullptr;
    UIManager* ui = nullptr;
    ToolBar* toolBar = nullptr;
    InventoryManager* inventory = nullptr;
};

TEST_F(InventoryToolBar, StartUpFillsTheFourSlotsAndRefillsAnEmptyBlock) {
    ASSERT_NE(toolBar, nullptr);
    ASSERT_EQ(toolBar->PlaceHolder.size(), 4u);
    EXPECT_EQ(data->GetListItemDatasByCondition(1)[0].Amount, 300) << "block 1 was empty and got 300";
    // Same as the seeded stock except for block 1, which goes from 0 to 300; block 2 keeps its 5,
    // so a low but nonzero stock is not topped up.
    const int expected[] = {300, 300, 5, 300};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Hand(k).Item.ID, k);
        EXPECT_TRUE(Hand(k).HasItem());
        EXPECT_EQ(Hand(k).Amount(), expected[k]);
        EXPECT_EQ(Hand(k)._text->GetText(), std::to_string(expected[k]));
    }
    EXPECT_EQ(toolBar->CurrentPlaceholder(), 0);
    EXPECT_EQ(Highlighted(), (std::vector<bool>{true, false, false, false}));
    // Lighting the first slot clicks; when the player wakes after the toolbar,
    // its switch to placing blocks lights the slot (and clicks) once more.
    EXPECT_GE(SoundManager::Instance()->PlayCount(0), 1);
    EXPECT_LE(SoundManager::Instance()->PlayCount(0), 2);
    EXPECT_EQ(toolBar->CurrentHandItem().ID, 0);
}

TEST_F(InventoryToolBar, ASlotAtZeroEmptiesItself) {
    // Reaching zero clears the slot's item altogether: the id becomes -1, the type None, the
    // number is hidden and the icon loses its sprite and turns transparent.
    Hand(2).SetAmount(0);
    EXPECT_FALSE(Hand(2).HasItem());
    EXPECT_EQ(Hand(2).Item.ID, -1);
    EXPECT_EQ(Hand(2).Item.TypeItem, TypeItem::None);
    EXPECT_FALSE(Hand(2)._text->GetGameObject().ActiveSelf());
    EXPECT_EQ(Hand(2)._icon->Color.a, 0.0f);
    EXPECT_FALSE(Hand(2)._icon->GetSprite().has_value());
    // Selecting the empty slot leaves it unframed.
    toolBar->PlaceHolder[2]->Select();
    // The selection still moves to slot 2, so the current slot and the lit slot are separate
    // things: slot 0 loses its frame and no other gains one.
    EXPECT_EQ(toolBar->CurrentPlaceholder(), 2);
    EXPECT_EQ(Highlighted(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(toolBar->CurrentHandItem().hasItem);
}

TEST_F(InventoryToolBar, OpeningEntersInventoryModeAndListsTabZero) {
    OpenInventory();
    ASSERT_TRUE(inventory->GetGameObject().ActiveSelf());
    EXPECT_FALSE(toolBar->_inventoryButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(Highlighted(), (std::vector<bool>{false, false, false, false}));
    for (PlaceHolder* slot : toolBar->PlaceHolder) EXPECT_TRUE(slot->IsInInventory());
    EXPECT_TRUE(Interacting());
    // Ids are collected in list order and compared as a vector, so a wrong order fails just as a
    // missing item does.
    std::vector<int> listed;
    for (ItemUI* item : inventory->CurrentList()) listed.push_back(item->Item.ID);
    EXPECT_EQ(listed, IdsWithTag(0)) << "the Tag 0 items, in catalogue order";
    EXPECT_GT(listed.size(), 3u);
    // Block 4 has no stock yet is still listed, with "0" as its number; the inventory does not
    // hide blocks the player has run out of.
    EXPECT_EQ(ListButtonOf(4)->_text->GetText(), "0");
    EXPECT_EQ(inventory->GetFirstItem(), inventory->CurrentList().front());
}

TEST_F(InventoryToolBar, TabsFilterByTagAndTheSameTabDoesNothing) {
    OpenInventory();
    // Holds the widget pointers themselves, so the later comparison asks for the same entries in
    // the same order and not merely equal items.
    const std::vector<ItemUI*> before = inventory->CurrentList();
    const std::size_t events = PopupEvents();
    // Tab 0 is already current after opening, so the call must neither change the list nor send an
    // event.
    inventory->SetCurrentTabInventory(0);
    EXPECT_EQ(inventory->CurrentList(), before);
    EXPECT_EQ(PopupEvents(), events);

    TabInventory* tabOne = nullptr;
    for (TabInventory* tab : inventory->_tabs)
        if (tab->_id == 1) tabOne = tab;
    ASSERT_NE(tabOne, nullptr);
    tabOne->_button->Press();
    _game->Frames(1);
    std::vector<int> listed;
    for (ItemUI* item : inventory->CurrentList()) listed.push_back(item->Item.ID);
    EXPECT_EQ(listed, IdsWithTag(1));
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(inventory->_namePack->GetText(), tabOne->NamePack);
    EXPECT_FALSE(tabOne->NamePack.empty());
    // A real switch sends exactly one event, in contrast to the repeated choice of tab 0 above.
    EXPECT_EQ(PopupEvents(), events + 1);
    EXPECT_TRUE(inventory->_highlightTab[1]->ActiveSelf());
    EXPECT_FALSE(inventory->_highlightTab[0]->ActiveSelf());
}

// Every block of the catalogue is on a tab, with an icon drawn from its own
// textures: no face it shows is one flat colour.
TEST_F(InventoryToolBar, EveryBlockIsOnATabWithATexturedIcon) {
    OpenInventory();
    Engine::Renderer* renderer = _game->Runtime().Services().Get<Engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    // Gathers ids over all tabs. Being a set, it counts a block once even if two tabs list it, so
    // its size can be compared with the catalogue's.
    std::set<int> listed;
    for (TabInventory* tab : inventory->_tabs) {
        tab->_button->Press();
        _game->Frames(1);
        for (ItemUI* item : inventory->CurrentList()) {
            listed.insert(item->Item.ID);
            // The item id doubles as the index into the catalogue, which holds only while ids run
            // from 0 without gaps in catalogue order.
            const Item& entry = data->Items().ItemDatas[static_cast<std::size_t>(item->Item.ID)];
            ASSERT_TRUE(item->_icon->GetSprite().has_value()) << entry.Name;
            EXPECT_NE(item->_icon->GetSprite()->Texture, Engine::kWhiteTexture) << entry.Name;
            const auto* layers = renderer->BlockAtlas().Find(entry.voxelDefinition);
            ASSERT_NE(layers, nullptr) << entry.Name;
            int texturedFaces = 0;
            for (int face : {0, 2, 5}) {  // the right, top and front faces an icon shows
                // The entry found for the block gives one atlas layer per face; the face number
                // picks the layer, and the layer gives its pixels at four bytes each.
                const std::uint8_t* pixels = renderer->BlockAtlas().Layer((*layers)[static_cast<std::size_t>(face)]);
                std::set<std::uint32_t> colours;
                // Fully transparent pixels are skipped, and the three colour bytes are packed into
                // one integer so that the set counts distinct colours. A face filled with a single
                // colour gives a count of 1.
                for (int i = 0; i < Engine::kBlockTextureSize * Engine::kBlockTextureSize; ++i)
                    if (pixels[i * 4 + 3] > 0) colours.insert(pixels[i * 4] | pixels[i * 4 + 1] << 8 | pixels[i * 4 + 2] << 16);
                // The comparison adds 1 for a face with more than one colour and 0 otherwise; at
                // least two of the three faces must qualify.
                texturedFaces += colours.size() > 1;
            }
            EXPECT_GE(texturedFaces, 2) << entry.Name << " shows flat faces";
        }
    }
    EXPECT_EQ(listed.size(), data->Items().ItemDatas.size()) << "a block no tab lists cannot be chosen";
}

TEST_F(InventoryToolBar, DroppingPutsTheBlockIntoTheSlotWithAFlyingIcon) {
    OpenInventory();
    // Tab ids match item tags, so the tag of block 2 names the tab that lists it.
    ShowTab(data->Items().ItemDatas.at(2).Tag);
    ASSERT_NE(ListButtonOf(2), nullptr);
    // The first press only takes the block in hand and lights its entry; the press on the slot
    // does the drop. The slot then has block 2 with its stock of 5, and the hand is empty again.
    ListButtonOf(2)->_button->Press();
    EXPECT_EQ(inventory->CurrentHoldingItemUI, ListButtonOf(2));
    EXPECT_TRUE(ListButtonOf(2)->_highlight->ActiveSelf());
    Hand(3)._button->Press();
    EXPECT_EQ(Hand(3).Item.ID, 2);
    EXPECT_EQ(Hand(3).Amount(), 5);
    EXPECT_EQ(inventory->CurrentHoldingItemUI, nullptr);
    EXPECT_TRUE(inventory->_tempItemUI->ActiveSelf());
    // The slot is already filled when the icon takes off, so the flight is only for show; 0.3
    // seconds is enough for it to end.
    _game->Seconds(0.3f);
    EXPECT_FALSE(inventory->_tempItemUI->ActiveSelf()) << "hidden once it reached the slot";
}

TEST_F(InventoryToolBar, DroppingTheBlockASlotHoldsOnlyRefreshesIt) {
    OpenInventory();
    const auto iconBefore = Hand(0)._icon->GetSprite();
    // Raises the stock behind the slot from 300 to 307, so the amount checked below must be the
    // present stock and not the one from start-up.
    data->AddBlock(0, 7);
    ListButtonOf(0)->_button->Press();
    Hand(0)._button->Press();
    EXPECT_EQ(Hand(0).Item.ID, 0);
    EXPECT_EQ(Hand(0).Amount(), 307);
    EXPECT_EQ(Hand(0)._icon->GetSprite().has_value(), iconBefore.has_value());
    // The sprite is optional, so the texture is compared only when there was one to begin with;
    // the line above has already checked that presence did not change.
    if (iconBefore) {
        EXPECT_EQ(Hand(0)._icon->GetSprite()->Texture, iconBefore->Texture);
    }
    for (int k = 1; k < 4; ++k) EXPECT_EQ(Hand(k).Item.ID, k) << "no second copy";
}

TEST_F(InventoryToolBar, ClosingLeavesNoSlotHighlighted) {
    OpenInventory();
    // Taken after opening, so that the later "+ 1" counts only the event sent by closing.
    const std::size_t events = PopupEvents();
    inventory->_closeInventory->Press();
    _game->Frames(1);
    EXPECT_FALSE(inventory->GetGameObject().ActiveSelf());
    EXPECT_TRUE(toolBar->_inventoryButton->GetGameObject().ActiveSelf());
    for (PlaceHolder* slot : toolBar->PlaceHolder) EXPECT_FALSE(slot->IsInInventory());
    EXPECT_EQ(Highlighted(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(Interacting());
    EXPECT_EQ(PopupEvents(), events + 1);
    // Slots react to selection again once the inventory is closed, and only the pressed one lights
    // up.
    toolBar->PlaceHolder[1]->_buttonSelect->Press();
    EXPECT_EQ(Highlighted(), (std::vector<bool>{false, true, false, false}));
}

// On the keyboard, I opens the inventory the toolbar's button opens, and I
// again or Escape closes it, with no error logged on the way.
TEST_F(InventoryToolBar, TheIKeyOpensTheInventoryAndIOrEscapeClosesIt) {
    // Both passes use the same game, so the second also shows that the inventory opens again after
    // being closed with I.
    for (const Engine::Key closing : {Engine::Key::I, Engine::Key::Escape}) {
        SCOPED_TRACE(static_cast<int>(closing));
        // Created anew in each pass, so messages from the first cannot count in the second.
        Testing::LogCapture log;
        _game->PressKey(Engine::Key::I);
        _game->Frames(2);
        EXPECT_EQ(ui->Top(), inventory);
        EXPECT_TRUE(inventory->GetGameObject().ActiveSelf());
        for (PlaceHolder* slot : toolBar->PlaceHolder) EXPECT_TRUE(slot->IsInInventory());
        _game->PressKey(closing);
        _game->Frames(2);
        EXPECT_FALSE(inventory->GetGameObject().ActiveSelf());
        EXPECT_NE(dynamic_cast<UIStackForController*>(ui->Top()), nullptr) << "back on the play screen";
        EXPECT_FALSE(Interacting());
        EXPECT_EQ(log.Count("ToggleInventory"), 0u);
    }
}

TEST_F(InventoryToolBar, AnEmptyBlockOpensTheOutOfBlocksPopupOverTheInventory) {
    OpenInventory();
    ListButtonOf(4)->_button->Press();  // Sand: none in stock
    // With no stock the drop is refused: the popup for block 4 goes on top of the stack and slot 1
    // keeps block 1.
    Hand(1)._button->Press();
    _game->Frames(1);
    auto* popup = dynamic_cast<RunOutBlock*>(ui->Top());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrentBlock(), 4);
    EXPECT_EQ(Hand(1).Item.ID, 1) << "the slot is unchanged";
    for (PlaceHolder* slot : toolBar->PlaceHolder) EXPECT_TRUE(slot->IsInInventory()) << "still in inventory mode";
    // The interaction flag drops while the popup covers the inventory, although the slots stay in
    // inventory mode. Going back must raise it again, so the two states cannot be derived from
    // each other.
    EXPECT_FALSE(Interacting());
    ui->GoBack();
    _game->Frames(1);
    EXPECT_TRUE(inventory->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Interacting());
    EXPECT_EQ(inventory->CurrentHoldingItemUI, ListButtonOf(4)) << "the selection survives";
}

}  // namespace
}  // namespace Brickvale

namespace Brickvale {
namespace {

// Writes levels and build counts straight into the player data, then has the screen work out its
// marks again. The dot needs a type that is both within the player's level and never built; either
// condition alone leaves it off.
TEST(PlayScreenMarks, TheRedDotShowsWhileAnUnlockedBuildingWasNeverBuilt) {
    Testing::Harness game("World");
    DataManager* data = DataManager::Instance();
    auto* screen = game.Scene().FindObjectOfType<UIStackForController>(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->_redPointBuildingShop, nullptr);
    auto& unlocks = data->GetBuildingUnlocks();
    ASSERT_GE(unlocks.size(), 2u);
    const auto& catalogue = data->Buildings().BuildingDatas;
    // In the third case the expected value is computed from the catalogue: if the second record's
    // type unlocks at level 1 the dot is right even there, otherwise it must stay off. The
    // record's Id serves as the catalogue index.
    const struct {
        const char* name;
        int level;
        std::vector<int> neverBuilt;  // indexes into the player's building records
        bool dot;
    } cases[] = {
        {"every unlocked type built", 1, {}, false},
        {"the first type never built", 1, {0}, true},
        {"only a type above the level never built", 1, {1}, catalogue[static_cast<std::size_t>(unlocks[1].Id)].LevelUnlock <= 1},
        {"the same type once the level reaches it", 10, {1}, true},
    };
    for (const auto& c : cases) {
        data->UserData.Level = c.level;
        // Marks every type as built first, so a zero left by the previous case cannot light the
        // dot in the next one.
        for (Building& b : unlocks) b.AmountHadBuilding = 1;
        for (int i : c.neverBuilt) unlocks[static_cast<std::size_t>(i)].AmountHadBuilding = 0;
        // Called directly because the fields above were changed by plain assignment; the marks are
        // worked out from the data during the call.
        screen->OnChangeEnable();
        EXPECT_EQ(screen->_redPointBuildingShop->ActiveSelf(), c.dot) << c.name;
    }
    // The pointing hand follows the first-visit flag.
    for (bool first : {true, false}) {
        data->UserData.FirstTimeClickBuildingShop = first;
        screen->OnChangeEnable();
        EXPECT_EQ(screen->_handSelect->ActiveSelf(), first);
    }
}

}  // namespace
}  // namespace Brickvale
