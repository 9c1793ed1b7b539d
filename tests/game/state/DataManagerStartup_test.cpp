/*
 * Starts the game on a temporary data folder and checks what DataManager loads, repairs, saves and
 * reports. Most tests build a Harness on the "World" scene, fetch the manager through
 * DataManager::Instance() and compare it with the save read back from disk or with other output. A
 * second Harness on the same folder plays the next launch, so the first one is closed in an inner
 * block beforehand. RepairAgainstCatalogues is also tested directly, without a running game. The
 * broken catalogue test swaps the engine's content folder and has to restore it for the tests that
 * follow.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>

#include "game/state/TutorialMark.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/ui/ToastPresenter.h"
#include "game/state/DataManager.h"
#include "game/state/RecordRepair.h"
#include "tests/game/state/StateTestSupport.h"
#include "tests/support/Harness.h"

namespace Brickvale {
namespace {
namespace fs = std::filesystem;
using Testing::Harness;
using Testing::HarnessOptions;
using Testing::TempDir;

// Sets only the data folder and leaves the other options at their defaults. Handing the same
// folder to two Harnesses in turn is what lets the second find the first one's save.
HarnessOptions In(const fs::path& dir) {
    HarnessOptions options;
    options.DataDir = dir;
    return options;
}

TEST(DataManagerStartup, NewPlayerGetsAFreshSavedRecordAndTheTutorial) {
    TempDir dir;
    {
        // The inner block ends this game before the next one starts, so the second has to get its
        // record from disk.
        Harness game("World", In(dir.Path()));
        DataManager* data = DataManager::Instance();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->IsNewPlayer());

        // No frame has been asked for yet, so the fresh record must already be on disk when the
        // Harness is built.
        const UserData stored = Testing::StoredPlayer(dir.Path());
        EXPECT_EQ(stored.NameUser, "Name");
        EXPECT_EQ(stored.Level, 1);
        EXPECT_EQ(stored.Exp, 0);
        EXPECT_EQ(stored.Gold, 0.0f);
        EXPECT_EQ(stored.Gem, 0.0f);
        EXPECT_TRUE(stored.FirstTimePlayGame);
        EXPECT_TRUE(stored.FirstTimeClickBuildingShop);
        EXPECT_TRUE(stored.AutoBuildingSavings.empty());
        const auto& items = data->Items().ItemDatas;
        ASSERT_EQ(stored.ItemDatas.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(stored.ItemDatas[i].Id, items[i].ID);
            // A stock entry takes its name from the item's voxelDefinition, not from the item's
            // own Name.
            EXPECT_EQ(stored.ItemDatas[i].Name, items[i].voxelDefinition);
            EXPECT_EQ(stored.ItemDatas[i].Amount, 300);
        }
        const auto& buildings = data->Buildings().BuildingDatas;
        ASSERT_EQ(stored.BuildingUnlocks.size(), buildings.size());
        for (std::size_t i = 0; i < buildings.size(); ++i) {
            EXPECT_EQ(stored.BuildingUnlocks[i].Id, buildings[i].Id);
            // A free allowance shows up in both the owned and the remaining free counter, while
            // AmountHadBuilding starts at 0. With AmountFree 1 the three counters read 1, 1 and 0.
            EXPECT_EQ(stored.BuildingUnlocks[i].AmountBuildingOwn, buildings[i].AmountFree);
            EXPECT_EQ(stored.BuildingUnlocks[i].AmountFreeRemaining, buildings[i].AmountFree);
            EXPECT_EQ(stored.BuildingUnlocks[i].AmountHadBuilding, 0);
        }

        // A fresh mission record, drawn "yesterday".
        const auto mission = SaveSystem::ReadFile(SaveSystem::FileIn(dir.Path(), "SaveDataM"), SaveSystem::Key());
        ASSERT_EQ(mission.Status, SaveSystem::ReadStatus::Ok);
        const auto age = std::chrono::system_clock::now() - mission.Json.get<MissionData>().PreviousDate;
        const double hours = std::chrono::duration<double>(age).count() / 3600.0;
        // The tolerance of 0.1 hours is six minutes, which leaves room for the time between
        // startup and this check.
        EXPECT_NEAR(hours, 24.0, 0.1);

        // The change of scene needs the game to run, so the name is polled until it matches or the
        // limit is reached.
        ASSERT_TRUE(game.RunUntil([&] { return game.Scene().Name() == "TutorialScene"; }, 30));
    }
    // The next start finds the record; the tutorial it never finished comes again.
    Harness again("World", In(dir.Path()));
    // Having a record and still owing the tutorial are separate things: the player is no longer
    // new, yet the tutorial starts.
    EXPECT_FALSE(DataManager::Instance()->IsNewPlayer());
    again.Frames(30);
    EXPECT_EQ(again.Scene().Name(), "TutorialScene");
}

// Each block builds a record with one kind of mismatch. Input goes into ItemDatas and
// BuildingUnlocks, the lists as stored, and the repaired result is read from ListItemDatas and
// ListBuildingUnlocks.
TEST(DataManagerStartup, RepairMatchesTheRecordToTheCatalogues) {
    const auto items = ItemFactory::Load(ItemFactory::DefaultFile());
    const auto buildings = BuildingFactory::Load(BuildingFactory::DefaultFile());
    const int itemCount = static_cast<int>(items.ItemDatas.size());
    const int buildingCount = static_cast<int>(buildings.BuildingDatas.size());
    // The cases below use item ids up to 2, so fewer than three items would put them out of range.
    ASSERT_GE(itemCount, 3);
    ASSERT_GE(buildingCount, 2);

    // The amount 7 differs from the 300 of a fresh entry, so a kept entry can be told from a
    // replaced one.
    auto fullStock = [&] {
        std::vector<ItemData> stock;
        for (const Item& item : items.ItemDatas) stock.push_back({item.ID, item.voxelDefinition, 7});
        return stock;
    };
    auto allCounters = [&] {
        std::vector<Building> counters;
        for (const BuildingData& b : buildings.BuildingDatas) counters.push_back({b.Id, 5, 2, 3});
        return counters;
    };

    {  // A catalogue item the record lacks is appended with 300; an entry at 0 keeps its 0.
        UserData r;
        r.ItemDatas = fullStock();
        // Catalogue IDs equal positions, so this removes the item with ID 1. The repair puts it at
        // the end of the list, not back in its old place.
        r.ItemDatas.erase(r.ItemDatas.begin() + 1);
        // An amount of 0 means used up, not missing, and must not be refilled.
        r.ItemDatas[0].Amount = 0;
        RepairAgainstCatalogues(r, items, buildings);
        ASSERT_EQ(static_cast<int>(r.ListItemDatas.size()), itemCount);
        EXPECT_EQ(r.ListItemDatas[0].Amount, 0);
        EXPECT_EQ(r.ListItemDatas.back().Id, 1);
        EXPECT_EQ(r.ListItemDatas.back().Amount, 300);
        EXPECT_EQ(r.ListItemDatas.back().Name, items.ItemDatas[1].voxelDefinition);
    }
    {  // Duplicates make way for one fresh entry at the end.
        UserData r;
        r.ItemDatas = fullStock();
        // Item 2 is now listed with 7 and with 999. Neither amount is kept: both entries go and a
        // new one with 300 is appended.
        r.ItemDatas.push_back({2, items.ItemDatas[2].voxelDefinition, 999});
        RepairAgainstCatalogues(r, items, buildings);
        ASSERT_EQ(static_cast<int>(r.ListItemDatas.size()), itemCount);
        EXPECT_EQ(std::count_if(r.ListItemDatas.begin(), r.ListItemDatas.end(), [](auto& e) { return e.Id == 2; }), 1);
        EXPECT_EQ(r.ListItemDatas.back().Id, 2);
        EXPECT_EQ(r.ListItemDatas.back().Amount, 300);
    }
    {  // Every id at or beyond the catalogue goes, however many there are.
        UserData r;
        r.ItemDatas = fullStock();
        // Valid ids run from 0 to itemCount - 1, so itemCount is the first one to go. Five such
        // entries in a row would catch a removal loop that skips the neighbour of an erased
        // element.
        for (int extra = 0; extra < 5; ++extra) r.ItemDatas.push_back({itemCount + extra, "Gone", 50});
        // One more at the front shifts the valid entries, so the removal cannot simply cut the
        // tail.
        r.ItemDatas.insert(r.ItemDatas.begin(), {itemCount, "Gone", 1});
        RepairAgainstCatalogues(r, items, buildings);
        ASSERT_EQ(static_cast<int>(r.ListItemDatas.size()), itemCount);
        for (const auto& e : r.ListItemDatas) EXPECT_LT(e.Id, itemCount);
    }
    {  // A record from the twelve-block catalogue grows to the full one; kept
       // entries keep their amounts and take the catalogue's block names.
        const char* older[] = {"Grass", "Dirt", "Stone", "Cobblestone", "Sand", "Gravel",
                               "Log", "Planks", "Leaves", "Glass", "Brick", "Snow"};
        // With twelve items or fewer nothing would be appended, and the growth would go untested.
        ASSERT_GT(itemCount, 12);
        UserData r;
        // Amounts run from 10 to 21 and differ by id, so entries that changed places would show.
        for (int id = 0; id < 12; ++id) r.ItemDatas.push_back({id, older[id], 10 + id});
        RepairAgainstCatalogues(r, items, buildings);
        ASSERT_EQ(static_cast<int>(r.ListItemDatas.size()), itemCount);
        for (int i = 0; i < itemCount; ++i) {
            const ItemData& e = r.ListItemDatas[static_cast<std::size_t>(i)];
            EXPECT_EQ(e.Id, i);
            EXPECT_EQ(e.Name, items.ItemDatas[static_cast<std::size_t>(i)].voxelDefinition);
            // Item 5 keeps its 15, while item 12 is new and gets 300.
            EXPECT_EQ(e.Amount, i < 12 ? 10 + i : 300) << e.Name;
        }
    }
    {  // Extra counters are cut from the end, by position; a missing one is added.
        UserData r;
        r.BuildingUnlocks = allCounters();
        // Both extras lie past buildingCount and are cut, whatever their ids. The first counter
        // for building 0 keeps its 5, so a duplicate here does not reset the entry as it does in
        // the stock list.
        r.BuildingUnlocks.push_back({0, 9, 9, 9});
        r.BuildingUnlocks.push_back({77, 1, 1, 1});
        RepairAgainstCatalogues(r, items, buildings);
        ASSERT_EQ(static_cast<int>(r.ListBuildingUnlocks.size()), buildingCount);
        EXPECT_EQ(r.ListBuildingUnlocks[0].AmountBuildingOwn, 5);

        UserData missing;
        missing.BuildingUnlocks = allCounters();
        // Removes the counter of the first building, whose Id the check below expects to be 0. Its
        // replacement goes to the end and starts from AmountFree.
        missing.BuildingUnlocks.erase(missing.BuildingUnlocks.begin());
        RepairAgainstCatalogues(missing, items, buildings);
        ASSERT_EQ(static_cast<int>(missing.ListBuildingUnlocks.size()), buildingCount);
        const Building& added = missing.ListBuildingUnlocks.back();
        EXPECT_EQ(added.Id, 0);
        EXPECT_EQ(added.AmountBuildingOwn, buildings.BuildingDatas[0].AmountFree);
        EXPECT_EQ(added.AmountFreeRemaining, buildings.BuildingDatas[0].AmountFree);
        EXPECT_EQ(added.AmountHadBuilding, 0);
    }
}

TEST(DataManagerStartup, AStoredRecordIsRepairedAndKeptInTheWorld) {
    TempDir dir;
    UserData seeded;
    seeded.NameUser = "Builder";
    seeded.Level = 4;
    seeded.Exp = 12;
    seeded.Gold = 1234.0f;
    // Item 0 is listed twice and 500 lies beyond the catalogue, so none of the three entries
    // survives. That is why item 0 is expected at 300 below, not at 0 or 5.
    seeded.ItemDatas = {{0, "Grass", 0}, {0, "Grass", 5}, {500, "Gone", 3}};
    AutoBuildingSaving placed;
    placed.x = 3.0f;
    placed.Id = 1;
    placed.BitIndexRemaining = {1, 2};
    seeded.AutoBuildingSavings = {placed};
    Testing::SeedPlayerRecord(dir.Path(), seeded);

    Harness game("World", In(dir.Path()));
    DataManager* data = DataManager::Instance();
    EXPECT_FALSE(data->IsNewPlayer());
    EXPECT_TRUE(data->LoadProblem().empty());
    EXPECT_EQ(data->GetNameUser(), "Builder");
    EXPECT_EQ(data->GetLevelPlayer(), 4);
    EXPECT_EQ(data->LastLevel(), 4);
    EXPECT_EQ(data->UserData.ListItemDatas.size(), data->Items().ItemDatas.size());
    EXPECT_EQ(data->GetListItemDatasByCondition(0).size(), 1u);
    EXPECT_EQ(data->GetListItemDatasByCondition(0)[0].Amount, 300);
    ASSERT_EQ(data->GetAmountElementBuildingSaving(), 1);
    EXPECT_EQ(data->GetRemainIndexBit(0), (std::vector<int>{1, 2}));
    // The seeded record has no building counters at all, so this one was added by the repair.
    EXPECT_EQ(data->GetListBuildingUnlocksByCondition(1).size(), 1u);
    game.Frames(10);
    // The seed leaves FirstTimePlayGame false, unlike a fresh record, so the game must stay in the
    // world.
    EXPECT_EQ(game.Scene().Name(), "World");
}

TEST(DataManagerStartup, ADamagedSaveIsKeptAsideAndThePlayerIsTold) {
    TempDir dir;
    const fs::path file = Testing::PlayerSave(dir.Path());
    // No game has run in this folder yet, so the saves folder has to be made by hand.
    fs::create_directories(file.parent_path());
    // Behind a 16-byte IV this leaves 84 bytes, which is not a multiple of the 16-byte cipher
    // block, so it cannot be a whole save.
    const std::string garbage(100, 'x');
    std::ofstream(file, std::ios::binary) << garbage;

    Harness game("World", In(dir.Path()));
    DataManager* data = DataManager::Instance();
    EXPECT_TRUE(data->IsNewPlayer());
    EXPECT_NE(data->LoadProblem().find("kept aside"), std::string::npos) << data->LoadProblem();
    // The text is taken before the frame runs and later compared with the toast on screen, so both
    // must carry the same message.
    const std::string told = game.Runtime().Services().Get<Engine::Platform>()->LastToast();
    EXPECT_FALSE(told.empty());
    // ...on screen, not only in the log.
    game.Frames(1);
    const Engine::ToastView* toast = game.Runtime().Services().Get<Engine::ToastPresenter>()->View();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(toast->Message(), told);

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        // rfind with position 0 can match only at the start, which makes this a prefix test. What
        // follows the dash is left open.
        if (entry.path().filename().string().rfind("SaveData.dat.damaged-", 0) == 0) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream kept(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);
    // A fresh record has taken the place of the damaged file under the usual name.
    EXPECT_EQ(Testing::StoredPlayer(dir.Path()).NameUser, "Name");
}

TEST(DataManagerStartup, TemporariesOfInterruptedWritesAreRemovedAtStart) {
    TempDir dir;
    const fs::path saves = dir.Path() / "SavesData";
    fs::create_directories(saves);
    // Age separates a leftover from a write still under way, so the files are dated an hour back.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Without a time the file keeps the moment it was written and counts as new.
    auto make = [](const fs::path& file, std::optional<fs::file_time_type> written) {
        std::ofstream(file) << "half a save";
        if (written) fs::last_write_time(file, *written);
        return file;
    };
    // These have a file name, ".tmp-" and digits, and are old. They lie in both the saves folder
    // and the data folder, so both must be searched.
    const std::vector<fs::path> stale = {make(saves / "SaveData.dat.tmp-123456", longAgo),
                                         make(saves / "SaveDataM.dat.tmp-9", longAgo),
                                         make(dir.Path() / "preferences.json.tmp-42", longAgo)};
    // Each of these misses one condition: the first is too new, the second has letters after the
    // dash, and the third has no file name in front of ".tmp-".
    const std::vector<fs::path> kept = {make(saves / "SaveData.dat.tmp-77", std::nullopt),  // may be a write going on
                                        make(saves / "notes.tmp-draft", longAgo), make(saves / ".tmp-1", longAgo)};
    Harness game("World", In(dir.Path()));
    for (const auto& file : stale) EXPECT_FALSE(fs::exists(file)) << file;
    for (const auto& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::exists(saves / "SaveData.dat"));
}

TEST(DataManagerStartup, QuittingOrPausingSavesWhatWasOnlyInMemory) {
    TempDir dir;
    {
        Harness first("World", In(dir.Path()));
        // The first session creates the record and clears the tutorial flag, so the next start is
        // an ordinary one.
        SetTutorialPending(false);
    }
    Harness game("World", In(dir.Path()));
    DataManager* data = DataManager::Instance();
    ASSERT_TRUE(data->TakeBlock(0));
    data->AddExp(10);
    // The block taken above has changed memory only. If the file already said 299 here, the pause
    // check below would prove nothing.
    EXPECT_EQ(Testing::StoredPlayer(dir.Path()).ItemDatas[0].Amount, 300);

    game.Runtime().SetPaused(true);
    EXPECT_EQ(Testing::StoredPlayer(dir.Path()).ItemDatas[0].Amount, 299);
    game.Runtime().SetPaused(false);

    // A second block after the pause makes a new unsaved change, so 298 on disk can come only from
    // a later save.
    ASSERT_TRUE(data->TakeBlock(0));
    game.Runtime().NotifyQuitting();
    // The file is read while the game is still alive, so closing the Harness cannot be what saved
    // it.
    const UserData stored = Testing::StoredPlayer(dir.Path());
    EXPECT_EQ(stored.ItemDatas[0].Amount, 298);
    EXPECT_EQ(stored.Exp, 10);
}

TEST(DataManagerStartup, ReportCarriesThePlayer) {
    TempDir dir;
    {
        Harness first("World", In(dir.Path()));
        SetTutorialPending(false);
    }
    Harness game("World", In(dir.Path()));
    DataManager* data = DataManager::Instance();
    data->AddCoin(250, TypeCoin::Gold);
    data->AddBlock(0, 5);
    data->AddAutoBuilding(1.0f, 2.0f, 3.0f, 0, 0, {0, 1}, {});
    const fs::path reportFile = dir.Path() / "report.json";
    ASSERT_TRUE(game.Host().WriteReport(reportFile));
    std::ifstream in(reportFile);
    const auto report = nlohmann::json::parse(in);
    const auto& player = report.at("game").at("player");
    EXPECT_EQ(player.at("name"), "Name");
    EXPECT_EQ(player.at("gold"), 250.0);
    EXPECT_EQ(player.at("gem"), 0.0);
    EXPECT_EQ(player.at("level"), 1);
    EXPECT_EQ(player.at("exp"), 0);
    // The five blocks added above come on top of 300 for each item: with 20 items the report would
    // say 6005.
    EXPECT_EQ(player.at("blocks_in_stock"), 300 * static_cast<int>(data->Items().ItemDatas.size()) + 5);
    EXPECT_EQ(player.at("buildings_placed"), 1);
}

}  // namespace
}  // namespace Brickvale

namespace Brickvale {
namespace {

// A catalogue that cannot be read must not cost the player their stock.
TEST(DataManagerStartup, ABrokenCatalogueNeverOverwritesTheSave) {
    TempDir dir;
    TempDir content;
    const fs::path shipped = Engine::ContentFolder();
    // The whole content folder is copied so that only the item catalogue is broken and the other
    // content stays readable.
    fs::copy(shipped, content.Path(), fs::copy_options::recursive);
    // This is well-formed JSON, but ItemDatas is a number instead of an array, so the catalogue is
    // refused for its shape.
    std::ofstream(content.Path() / "catalogues" / "items.json") << "{\"ItemDatas\": 3}";
    {
        Harness first("World", In(dir.Path()));
        SetTutorialPending(false);
    }
    // The good save was made with the shipped content and serves as the yardstick for the
    // comparison at the end.
    const auto before = Testing::StoredPlayer(dir.Path());

    Engine::SetContentFolder(content.Path());
    {
        Harness game("World", In(dir.Path()));
        DataManager* data = DataManager::Instance();
        EXPECT_FALSE(data->SavingAllowed());
        EXPECT_FALSE(game.Runtime().Services().Get<Engine::Platform>()->LastToast().empty());
        // The coins change memory only. Were the save overwritten, its Gold would read 5 instead
        // of 0.
        data->AddCoin(5, TypeCoin::Gold);
        EXPECT_FALSE(data->SavePlayerData());
    }
    // Drops the override so that later tests in this process do not load the broken copy.
    Engine::SetContentFolder({});
    // Read after the game has closed, so a write during shutdown would be noticed too.
    const auto after = Testing::StoredPlayer(dir.Path());
    EXPECT_EQ(after.ItemDatas.size(), before.ItemDatas.size());
    EXPECT_EQ(after.Gold, 0.0f);
}

}  // namespace
}  // namespace Brickvale
