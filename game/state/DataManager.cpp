/*
 * Brings the player's data up when a scene starts and winds it down when the scene ends. Awake
 * loads the catalogues, then the records that are repaired against them, then tells the HUD, and
 * last hooks into the application's quit, pause and report events. Trouble on the way clears
 * _savingAllowed, so that files on disk are not overwritten with worse data. OnDestroy finishes
 * pending saves before it unhooks. A duplicate instance skips all of this and leaves the records
 * to the first one.
 */
#include "game/state/DataManager.h"

#include <nlohmann/json.hpp>
#include <numeric>

#include "engine/core/ContentCache.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "game/services/AdManager.h"
#include "game/services/RemoteConfigControl.h"
#include "game/state/BuildingVoxelModel.h"
#include "game/state/CatalogueFile.h"
#include "game/state/DataManagerScreens.h"
#include "game/state/Loader.h"
#include "game/state/RecordRepair.h"
#include "game/state/SaveSystem.h"
#include "game/state/TutorialMark.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {
namespace {
constexpr const char* PlayerSaveName = "SaveData";
constexpr const char* MissionSaveName = "SaveDataM";

void Toast(std::string_view message) {
    // Without a running runtime or a platform service the message is dropped silently.
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (auto* platform = runtime ? runtime->Services().Get<Engine::Platform>() : nullptr) platform->ShowToast(message);
}
}  // namespace

DataManager::DataManager() = default;
DataManager::~DataManager() = default;

void DataManager::SetCatalogues(std::shared_ptr<const ItemFactory> items,
                                std::shared_ptr<const BuildingFactory> buildings,
                                std::shared_ptr<const LevelData> levels) {
    _itemFactory = std::move(items);
    _buildingFactory = std::move(buildings);
    _levelData = std::move(levels);
}

void DataManager::Awake() {
    // The base class goes first, since IsDuplicate is asked right after it; a duplicate must stop
    // before it touches the save files.
    Singleton<DataManager>::Awake();
    if (IsDuplicate()) return;
    if (!LoadCatalogues()) {
        // Repairing against a catalogue we could not read would throw stock away.
        _savingAllowed = false;
        Toast("游戏数据文件有误，本次游戏进度将不会保存。");
    }
    // Needs the catalogues in place: loading dereferences them to repair a record or to make a new
    // one. After a failed load they are empty but not null.
    LoadRecords();
    // The HUD shows the record and, unless _dontInit, wires its balance buttons.
    EventOnHudInit.Invoke();
    if (!_dontInit) {
        CountAfterAmountBuildingShowPopupRate = 0;
        // The rating panel is for players past level 1 who have not rated yet, and it needs
        // screens that have such a panel.
        if (!UserData.HasRatingGame && UserData.Level > 1 && _screens && _screens->HasRatingPanel()) {
            StartRoutine(WaitThenShowRating());
        }
    }
    ListenToApplication();
    StartRoutine(SettingsRoutine());
}

// Each enabling starts the settings routine again, in addition to the runs from Awake and Start.
void DataManager::OnEnable() {
    if (IsDuplicate()) return;
    StartRoutine(SettingsRoutine());
}

void DataManager::Start() {
    if (IsDuplicate()) return;
    StartRoutine(SettingsRoutine());
}

void DataManager::OnDestroy() {
    if (!IsDuplicate()) {
        // The next scene reads the files afresh: what is being written lands first.
        FinishSaves();
        // The listeners capture this, so they must be gone before the object is. A duplicate
        // returned from Awake before adding them and has nothing to remove.
        Engine::Runtime& runtime = GetRuntime();
        runtime.ApplicationQuit.RemoveListener(_quitListener);
        runtime.ApplicationPause.RemoveListener(_pauseListener);
        runtime.CollectReport.RemoveListener(_reportListener);
    }
    Singleton<DataManager>::OnDestroy();
}

bool DataManager::LoadCatalogues() {
    try {
        // Catalogues handed in through SetCatalogues are kept; just the missing ones are read from
        // their default files.
        if (!_itemFactory) _itemFactory = std::make_shared<ItemFactory>(ItemFactory::Load(ItemFactory::DefaultFile()));
        if (!_buildingFactory) {
            _buildingFactory = Engine::ContentCache::Shared<BuildingFactory>(
                BuildingFactory::DefaultFile(), [] { return BuildingFactory::Load(BuildingFactory::DefaultFile()); });
        }
        if (!_levelData) _levelData = std::make_shared<LevelData>(LevelData::Load(LevelData::DefaultFile()));
        return true;
    } catch (const CatalogueError& e) {
        Engine::Log::error("Catalogue not usable: {}", e.what());
        // Whatever was not reached gets an empty catalogue, so Items, Buildings and Levels can
        // still be dereferenced. If the buildings file fails, the items stay loaded while
        // buildings and levels are empty. The false result makes Awake refuse saving.
        if (!_itemFactory) _itemFactory = std::make_shared<ItemFactory>();
        if (!_buildingFactory) _buildingFactory = std::make_shared<BuildingFactory>();
        if (!_levelData) _levelData = std::make_shared<LevelData>();
        return false;
    }
}

void DataManager::LoadRecords() {
    // The clean-up and the reconciling with the world stores come before the reads, so the records
    // are loaded from files already settled.
    SaveSystem::CleanUpInterruptedWrites();
    ReconcileWithWorldStores();
    LoadPlayerRecord();
    LoadMissionRecord();
}

void DataManager::ReportDamagedSave(const std::string& what, const std::filesystem::path& file,
                                    const std::string& error) {
    // An empty path means the move failed. After a successful move the old name is free, so saving
    // stays allowed and a new record can be written there.
    const std::filesystem::path aside = Engine::MoveAside(file);
    if (aside.empty()) {
        // It could not be moved: never write over it.
        _savingAllowed = false;
        _loadProblem = "The " + what + " " + file.filename().string() + " cannot be read (" + error +
                       ") nor moved aside; nothing will be saved this session";
        Engine::Log::error("{}", _loadProblem);
        Toast("存档无法读取，为保护旧存档，本次游戏进度将不会保存。");
        return;
    }
    _loadProblem = "The " + what + " " + file.filename().string() + " cannot be read (" + error + "); kept aside as " +
                   aside.filename().string();
    Engine::Log::error("{}", _loadProblem);
    Toast("存档无法读取，旧存档已另存为备份：" + aside.filename().string() + "，游戏将以新玩家开始。");
}

// A readable record is repaired and used. A damaged or absent one leads to a new player; only the
// damaged one is reported, and its file is moved aside first.
void DataManager::LoadPlayerRecord() {
    SaveSystem::LoadFailure failure;
    if (auto record = SaveSystem::LoadData<Brickvale::UserData>(PlayerSaveName, &failure)) {
        UserData = std::move(*record);
        RepairAgainstCatalogues(UserData, *_itemFactory, *_buildingFactory);
        // Taken from the loaded record, so a returning player at level 7 starts with 7 here rather
        // than the default 1.
        _lastLevel = UserData.Level;
        // A tutorial left by quitting the game is taught again when the world starts.
        if (TutorialPending() && GetScene().Name() == ::Loader::NameOf(::Loader::Scene::World))
            ::Loader::Load(::Loader::Scene::TutorialScene);
        TurnAdsOn();
        return;
    }
    // Must precede the save at the end: it either moves the old file out of the way or turns
    // saving off.
    if (failure.Damaged) ReportDamagedSave("player record", failure.File, failure.Error);
    _isNewPlayer = true;
    UserData = NewPlayerRecord(*_itemFactory, *_buildingFactory);
    _lastLevel = 1;
    // Marked before the record is saved, so a record never exists without
    // the mark while its tutorial is still to come.
    SetTutorialPending(true);
    // The tutorial never sends its own new player to the tutorial again.
    if (!InTutorialScene()) ::Loader::Load(::Loader::Scene::TutorialScene);
    TurnAdsOn();
    // Comes last, when the new record is complete and the tutorial mark is set.
    SavePlayerData();
}

void DataManager::LoadMissionRecord() {
    SaveSystem::LoadFailure failure;
    if (auto record = SaveSystem::LoadData<Brickvale::MissionData>(MissionSaveName, &failure)) {
        MissionData = *record;
        return;
    }
    if (failure.Damaged) ReportDamagedSave("mission record", failure.File, failure.Error);
    MissionData = Brickvale::MissionData{};
    // Dated 24 hours back instead of now, so a fresh record's date already lies a full day behind.
    MissionData.PreviousDate = std::chrono::system_clock::now() - std::chrono::hours(24);
    SaveMission();
}

void DataManager::TurnAdsOn() {
    // The choice is kept here as well, because a scene may have no AdManager to hold it.
    _showAds = true;
    if (AdManager::HasInstance()) AdManager::Instance()->ShowAds = true;
}

void DataManager::TurnAdsOff() {
    _showAds = false;
    if (AdManager::HasInstance()) AdManager::Instance()->ShowAds = false;
}

bool DataManager::InTutorialScene() const {
    return GetScene().Name() == ::Loader::NameOf(::Loader::Scene::TutorialScene);
}

// The listener ids are stored because OnDestroy needs them to remove the same listeners.
void DataManager::ListenToApplication() {
    Engine::Runtime& runtime = GetRuntime();
    // Closing the game or sending it to the background keeps the last minute of play.
    _quitListener = runtime.ApplicationQuit.AddListener([this] { SaveAllNow(); });
    // A game in the background may be ended without a word: finish the save first.
    _pauseListener = runtime.ApplicationPause.AddListener([this](bool paused) {
        // Coming back from the background also raises this event, with paused false, and needs no
        // save.
        if (paused) SaveAllNow();
    });
    _reportListener = runtime.CollectReport.AddListener([this](nlohmann::ordered_json& report) {
        // Sums the amounts over all stock entries: 10 of one block and 5 of another report 15. It
        // runs when a report is collected, so the figures are current.
        const int blocks = std::accumulate(UserData.ListItemDatas.begin(), UserData.ListItemDatas.end(), 0,
                                           [](int sum, const ItemData& e) { return sum + e.Amount; });
        nlohmann::ordered_json player;
        player["name"] = UserData.NameUser;
        player["gold"] = UserData.Gold;
        player["gem"] = UserData.Gem;
        player["level"] = UserData.Level;
        player["exp"] = UserData.Exp;
        player["blocks_in_stock"] = blocks;
        player["buildings_placed"] = UserData.ListAutoBuildingSavings.size();
        // Merging keeps keys that others have already put under player; assigning would wipe them.
        report["game"]["player"].update(player);  // the player controller adds its own keys
        report["game"]["saves_written"] = _savesWritten;
    });
}

// Awake, OnEnable and Start each start a run, so what follows the wait must bear being done more
// than once. The counter shows how many runs were started.
Engine::Routine DataManager::SettingsRoutine() {
    ++_settingsRoutineRuns;
    co_await Engine::Wait(2.0);
    TurnAdsOn();
    // With _dontInit set, the run ends after the advertisements, leaving gift times and the guide
    // panel alone.
    if (_dontInit) co_return;
    // Read after the wait, so a remote value that arrives within those two seconds is the one
    // used.
    if (_onlineGiftData) _onlineGiftData->SetTimesFromRemote(RemoteConfigControl::TimeOnlineGift);
    // Pushing the panel that is already on top does nothing, so it shows once.
    if (UserData.FirstTimePlayGame && _screens) _screens->ShowGuidePanel();
}

Engine::Routine DataManager::WaitThenShowRating() {
    co_await Engine::Wait(5.0);
    // Checked again, since SetScreens may have changed the pointer during the five seconds.
    if (_screens) _screens->ShowRatingPanel();
}

}  // namespace Brickvale
