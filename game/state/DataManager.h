#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Singleton.h"
#include "game/services/analytics/Records.h"
#include "game/state/BuildingFactory.h"
#include "game/state/ItemFactory.h"
#include "game/state/LevelData.h"
#include "game/state/MissionData.h"
#include "game/state/OnlineGiftData.h"
#include "game/state/TypeCoin.h"
#include "game/state/UserData.h"
#include "voxel/persistence/StoreWriter.h"

namespace Voxel {
struct ModelDefinition;
class VoxelEnvironment;
}  // namespace Voxel

namespace Brickvale {

class BuildingVoxelModels;
class DataManagerScreens;

// Owns the player record and the mission record while a scene runs. Every
// change of gold, gems, experience, level, stock and building records goes
// through it. Each scene holds its own and reads the save files afresh.
class DataManager : public Singleton<DataManager> {
public:
    Brickvale::UserData UserData;
    Brickvale::MissionData MissionData;
    int CountAfterAmountBuildingShowPopupRate = 0;

    DataManager();
    ~DataManager() override;

    // Scene-builder wiring, before the scene is activated. Catalogues left
    // unset are read from content/catalogues.
    void SetCatalogues(std::shared_ptr<const ItemFactory> items, std::shared_ptr<const BuildingFactory> buildings,
                       std::shared_ptr<const LevelData> levels);
    // The popups and panels it shows; none are shown when left unset.
    void SetScreens(DataManagerScreens* screens) { _screens = screens; }
    void SetDontInit(bool dontInit) { _dontInit = dontInit; }
    // The online gift's chests, whose times the start-up sets from remote configuration.
    void SetOnlineGiftData(std::shared_ptr<OnlineGiftData> gifts) { _onlineGiftData = std::move(gifts); }
    [[nodiscard]] bool DontInit() const { return _dontInit; }

    // The HUD follows the player record through these. Start-up raises the
    // first once the records are read; the others follow each change.
    Engine::Event<> EventOnHudInit;
    Engine::Event<> EventOnBalanceChanged;
    Engine::Event<> EventOnExperienceChanged;
    Engine::Event<> EventOnNameChanged;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Saving. A save of the world writes, in this order and on the save
    // thread: the modified chunks with copies of both records in one store
    // transaction, then the record files, each marked with the save's
    // generation. Start-up takes whichever copy is newest, so a crash at any
    // point keeps the world and what was paid for it together.
    //
    // A record saved on its own never counts blocks spent on edits the
    // world has not yet stored: those go back into the saved stock.
    bool SavePlayerData();
    bool SaveMission();
    // The world with both records, handed to the save thread (the autosave);
    // false only when saving is refused or the last world save failed.
    bool SaveAll();
    // The same, finished before it returns (building placed, outline filled).
    bool SaveWorld();
    // SaveAll, then waits for it: true when everything reached the disk.
    bool SaveAllNow();
    // Waits for saves in progress (the game quitting, the scene ending).
    void FinishSaves();
    // Why the world cannot be saved now (empty while it saves fine).
    [[nodiscard]] const std::string& WorldSaveProblem() const { return _worldSaveProblem; }
    // Called on the save thread at each step of a save (tests only).
    void SetSaveStepObserver(std::function<void(Voxel::SaveStep)> observer);
    [[nodiscard]] bool SaveInProgress() const { return _worldJob.has_value() || (_writer && !_writer->Idle()); }

    // Currencies, experience and level.
    bool TakeCoin(int amount, Brickvale::TypeCoin typeCoin);
    void AddCoin(int amount, Brickvale::TypeCoin typeCoin);
    [[nodiscard]] float GetCoin(Brickvale::TypeCoin typeCoin) const;
    void AddExp(int amount);
    void CheckLevel();
    [[nodiscard]] int GetLevelPlayer() const { return UserData.Level; }

    // Block stock. None of these saves or refreshes a text.
    bool TakeBlock(int id);
    bool TakeBlock(std::string_view name);
    void CheckBlock(int id);
    void CheckBlock(std::string_view name);
    void AddBlock(int id, int amount);
    // A block taken for a placement that did not happen.
    void ReturnBlock(int id);
    void AddBlock(std::string_view name, int amount);
    [[nodiscard]] std::vector<ItemData> GetListItemDatasByCondition(int id) const;

    // Player record.
    [[nodiscard]] const std::string& GetNameUser() const { return UserData.NameUser; }
    void UpdateNameUser(std::string name) {
        UserData.NameUser = std::move(name);
        EventOnNameChanged.Invoke();
    }
    [[nodiscard]] bool GetUserHasRatingGame() const { return UserData.HasRatingGame; }
    void SetUserRating(bool rated) { UserData.HasRatingGame = rated; }

    // Mission record (none of these saves).
    [[nodiscard]] int GetCurrentMainMission() const { return MissionData.CurrentMainMission; }
    [[nodiscard]] int GetCurrentDailyMissionOne() const { return MissionData.CurrentDailyMissionOne; }
    [[nodiscard]] int GetCurrentDailyMissionTwo() const { return MissionData.CurrentDailyMissionTwo; }
    void SetCurrentDailyMissionOne(int index) { MissionData.CurrentDailyMissionOne = index; }
    void SetCurrentDailyMissionTwo(int index) { MissionData.CurrentDailyMissionTwo = index; }
    [[nodiscard]] bool GetMissionDailyOneHasDone() const { return MissionData.MissionDailyOneHasDone; }
    [[nodiscard]] bool GetMissionDailyTwoHasDone() const { return MissionData.MissionDailyTwoHasDone; }
    [[nodiscard]] bool GetMissionMainHasDone() const { return MissionData.MissionMainHasDone; }
    void SetMissionDailyOneHasDone(bool done) { MissionData.MissionDailyOneHasDone = done; }
    void SetMissionDailyTwoHasDone(bool done) { MissionData.MissionDailyTwoHasDone = done; }
    void SetMissionMainHasDone(bool done) { MissionData.MissionMainHasDone = done; }
    [[nodiscard]] DateTime GetCurrentDateInMission() const { return MissionData.PreviousDate; }
    void SetTimeInitMissionDaily(DateTime when) { MissionData.PreviousDate = when; }

    // Buildings.
    void AddAutoBuilding(float x, float y, float z, int rotation, int id, std::vector<int> indexRemaining,
                         std::vector<int> bitWaiting);
    AutoBuildingSaving& GetAutoBuildingSaving(int index) { return UserData.ListAutoBuildingSavings[static_cast<std::size_t>(index)]; }
    [[nodiscard]] int GetAmountElementBuildingSaving() const { return static_cast<int>(UserData.ListAutoBuildingSavings.size()); }
    void RemoveBuildingSaving(int index);
    [[nodiscard]] const std::vector<int>& GetRemainIndexBit(int index) const;
    [[nodiscard]] glm::vec3 GetModelPosition(int index) const;
    [[nodiscard]] const std::string& GetNameBuilding(int index) const;
    [[nodiscard]] Analytics::TYPE_BUILDING GetTabBuilding(int index) const;
    [[nodiscard]] const ModelDefinition& GetModelDefinition(int id) const;
    // The building's model as the voxel world shows it (outlines), kept for
    // the scene's lifetime; null without a world or for an unknown id.
    [[nodiscard]] const Voxel::ModelDefinition* GetVoxelModelDefinition(int id);
    [[nodiscard]] int GetBuilding(float x, float y, float z) const;
    [[nodiscard]] bool IsOverlapWithOtherBuilding(float x, float y, float z, int sizeX, int sizeY, int sizeZ,
                                                  int rotationIndex) const;
    [[nodiscard]] std::vector<Building>& GetBuildingUnlocks() { return UserData.ListBuildingUnlocks; }
    [[nodiscard]] std::vector<Building> GetListBuildingUnlocksByCondition(int id) const;
    // Whether some unlocked building type has never been placed (the shop-button marker).
    [[nodiscard]] bool HasUntriedUnlockedBuilding() const;

    // Catalogues in use.
    [[nodiscard]] const ItemFactory& Items() const { return *_itemFactory; }
    [[nodiscard]] const BuildingFactory& Buildings() const { return *_buildingFactory; }
    [[nodiscard]] const LevelData& Levels() const { return *_levelData; }

    // Start-up outcome, for messages and tests.
    [[nodiscard]] bool IsNewPlayer() const { return _isNewPlayer; }
    // Set when a save file could not be read; the file was kept aside.
    [[nodiscard]] const std::string& LoadProblem() const { return _loadProblem; }
    // False when saving is refused so that nothing on disk can be lost.
    [[nodiscard]] bool SavingAllowed() const { return _savingAllowed; }
    [[nodiscard]] int LastLevel() const { return _lastLevel; }
    [[nodiscard]] bool ShowAds() const { return _showAds; }
    // The tutorial keeps advertisements away while it teaches.
    void TurnAdsOff();
    [[nodiscard]] int SettingsRoutineRuns() const { return _settingsRoutineRuns; }

private:
    bool LoadCatalogues();
    void LoadRecords();
    void LoadPlayerRecord();
    void LoadMissionRecord();
    void ReportDamagedSave(const std::string& what, const std::filesystem::path& file, const std::string& error);
    void ShowRunOutBlock(int itemId);
    ItemData* FindStock(int id);
    ItemData* FindStock(std::string_view name);
    // Saving (DataManagerSaving.cpp).
    void ReconcileWithWorldStores();
    std::vector<unsigned char> PlayerBytes(int generation, bool withUnsaved, bool withInFlight) const;
    std::vector<unsigned char> MissionBytes(int generation) const;
    bool WriteRecordNow(const char* name, std::vector<unsigned char> bytes, std::vector<unsigned char> bytesIfWorldUnsaved);
    void SubmitWorldSave();
    void TakeSaveOutcomes(std::vector<Voxel::SaveOutcome> outcomes);
    void OnWorldSaveFailed(const std::string& error);
    Engine::Routine RetryWorldSaveAfter(float seconds);
    // Where the platform asks for it, the stock's changes are saved within seconds.
    void SaveSoon();
    Engine::Routine SaveAfter(float seconds);
    bool TakeBlockFrom(ItemData* entry, std::string_view key);
    void CheckBlockOf(const ItemData* entry);
    void StartUpRoutines();
    Engine::Routine SettingsRoutine();
    Engine::Routine WaitThenShowRating();
    void ListenToApplication();
    void TurnAdsOn();
    [[nodiscard]] bool InTutorialScene() const;
    [[nodiscard]] Voxel::VoxelEnvironment* SceneWorld() const;

    std::shared_ptr<const ItemFactory> _itemFactory;
    std::shared_ptr<const BuildingFactory> _buildingFactory;
    std::shared_ptr<const LevelData> _levelData;
    DataManagerScreens* _screens = nullptr;
    std::shared_ptr<OnlineGiftData> _onlineGiftData;
    bool _dontInit = false;
    int _lastLevel = 1;
    bool _showAds = false;

    bool _isNewPlayer = false;
    bool _savingAllowed = true;
    bool _started = false;
    std::string _loadProblem;
    int _settingsRoutineRuns = 0;
    std::unique_ptr<BuildingVoxelModels> _voxelModels;
    std::unique_ptr<Voxel::StoreWriter> _writer;
    int _generation = 0;  // of the newest save seen or made
    // Blocks taken (by item id) for edits the world store does not hold yet,
    // and those of the world save in progress.
    std::map<int, int> _unsavedSpending;
    std::map<int, int> _inFlightSpending;
    std::optional<std::uint64_t> _worldJob;
    bool _worldJobCharges = false;  // the world save in progress stores its edits
    bool _saveAgain = false;
    bool _retryScheduled = false;
    bool _saveSoonPending = false;
    int _savesWritten = 0;  // world and records both written, for the report
    std::string _worldSaveProblem;
    Engine::ListenerId _quitListener = 0;
    Engine::ListenerId _pauseListener = 0;
    Engine::ListenerId _reportListener = 0;
};

}  // namespace Brickvale
