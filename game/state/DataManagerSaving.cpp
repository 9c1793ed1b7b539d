/*
 * Saves the player and mission records together with the voxel world, so that the block stock on
 * disk agrees with the edits on disk. A world save moves the unsaved block spending into the
 * in-flight ledger and hands snapshots to the writer; Update or FinishSaves later takes the
 * outcome, which settles that spending or puts it back. Record saves in between give back the
 * blocks whose edits are not stored yet. Each save draws a higher generation number, and
 * ReconcileWithWorldStores compares these numbers to replace record files older than the store.
 */
#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SaveSync.h"
#include "game/state/DataManager.h"
#include "game/state/RecordRepair.h"
#include "game/state/SaveSystem.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/persistence/WorldStore.h"

namespace Brickvale {
namespace fs = std::filesystem;
namespace {
constexpr const char* PlayerSaveName = "SaveData";
constexpr const char* MissionSaveName = "SaveDataM";
constexpr float RetryAfterFailureSeconds = 5.0f;

void Toast(std::string_view message) {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (auto* platform = runtime ? runtime->Services().Get<Engine::Platform>() : nullptr) platform->ShowToast(message);
}

// The generation a save file carries; 0 for one from before generations.
std::optional<int> FileGeneration(const fs::path& file) {
    const SaveSystem::ReadResult read = SaveSystem::ReadFile(file, SaveSystem::Key());
    // No value means the file could not be read as a record. Callers must keep that apart from 0,
    // which is a readable file that may be replaced.
    if (read.Status != SaveSystem::ReadStatus::Ok || !read.Json.is_object()) return std::nullopt;
    const auto it = read.Json.find("SaveGeneration");
    if (it == read.Json.end() || !it->is_number_integer()) return 0;
    const auto value = it->get<std::int64_t>();
    // Negative numbers and those from the int maximum upwards count as 0, so the cast cannot wrap.
    return value > 0 && value < std::numeric_limits<int>::max() ? static_cast<int>(value) : 0;
}
}  // namespace

Voxel::VoxelEnvironment* DataManager::SceneWorld() const {
    auto* environment = GetScene().FindObjectOfType<Voxel::VoxelEnvironment>(true);
    // An environment that exists but is not initialized counts as no world, so a save made then
    // writes the records alone.
    return environment && environment->initialized() ? environment : nullptr;
}

// A save commits the world first, with copies of the records, and writes the
// files after. A crash in between leaves files older than the store: put the
// store's copies back before anything is read.
void DataManager::ReconcileWithWorldStores() {
    const fs::path playerFile = SaveSystem::PathFor(PlayerSaveName);
    if (playerFile.empty()) return;
    // The save file sits one folder below the data folder, and the world stores are looked for in
    // all the folders beside it.
    const fs::path dataFolder = playerFile.parent_path().parent_path();
    std::map<std::string, Voxel::StoredRecord> newest;
    std::error_code ec;
    for (const auto& folder : fs::directory_iterator(dataFolder, ec)) {
        if (!folder.is_directory(ec)) continue;
        for (const auto& entry : fs::directory_iterator(folder.path(), ec)) {
            const std::string name = entry.path().filename().string();
            // ".world.db" has nine characters. The length test comes first because the unsigned
            // subtraction would wrap for a shorter name.
            if (name.size() < 9 || name.compare(name.size() - 9, 9, ".world.db") != 0) continue;
            for (Voxel::StoredRecord& r : Voxel::WorldStore::ReadRecordsOf(entry.path())) {
                auto& best = newest[r.name];
                // Several stores may hold a copy of the same record; the one from the latest save
                // is kept.
                if (r.generation > best.generation) best = std::move(r);
            }
        }
    }
    for (const char* name : {PlayerSaveName, MissionSaveName}) {
        const fs::path file = SaveSystem::PathFor(name);
        const std::optional<int> onDisk = FileGeneration(file);
        // The counter starts from the highest number found in files and stores, so the next save
        // outranks them all.
        if (onDisk) _generation = std::max(_generation, *onDisk);
        const auto it = newest.find(name);
        if (it == newest.end()) continue;
        // The cap at 1 << 30 keeps the number inside an int, with room for the counter to go on
        // rising.
        _generation = std::max(_generation, static_cast<int>(std::min<std::int64_t>(it->second.generation, 1 << 30)));
        // Only a file that reads and is older: a missing or damaged one is
        // the player's business, handled by the usual start-up.
        if (!onDisk || *onDisk >= it->second.generation) continue;
        Engine::Log::warn("The {} file is from save {}, the world store holds save {}: the store's copy is put back", name,
                          *onDisk, it->second.generation);
        // A file from save 7 is replaced by a store's copy from save 9. With equal numbers the
        // file stays as it is.
        Engine::WriteFileAtomically(file, it->second.bytes);
    }
}

// Encodes the player record as it should look on disk, working on a copy so the live stock keeps
// its values. The flags choose which ledgers are given back: with 7 blocks in stock and 3 unsaved,
// `withUnsaved` writes 10. Ids without a stock entry are skipped.
std::vector<unsigned char> DataManager::PlayerBytes(int generation, bool withUnsaved, bool withInFlight) const {
    Brickvale::UserData record = UserData;
    SnapshotLists(record);
    record.SaveGeneration = generation;
    if (withUnsaved || withInFlight) {
        for (const auto* ledger : {&_unsavedSpending, &_inFlightSpending}) {
            if (ledger == &_unsavedSpending ? !withUnsaved : !withInFlight) continue;
            for (const auto& [id, count] : *ledger)
                for (ItemData& e : record.ListItemDatas)
                    if (e.Id == id) {
                        e.Amount += count;
                        break;
                    }
        }
        // The first snapshot was taken before the amounts changed, so it is repeated for the
        // corrected stock.
        SnapshotLists(record);
    }
    return SaveSystem::Encode(Json(record), SaveSystem::Key());
}

std::vector<unsigned char> DataManager::MissionBytes(int generation) const {
    Brickvale::MissionData record = MissionData;
    record.SaveGeneration = generation;
    return SaveSystem::Encode(Json(record), SaveSystem::Key());
}

// Written at once when no save is in progress; otherwise queued behind it,
// in order, with the bytes to use if the world save before it fails.
bool DataManager::WriteRecordNow(const char* name, std::vector<unsigned char> bytes,
                                 std::vector<unsigned char> bytesIfWorldUnsaved) {
    const fs::path file = SaveSystem::PathFor(name);
    if (file.empty() || bytes.empty()) return false;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Writing directly while a job is pending would let that job's older files land on top of this
    // newer record.
    if (!_writer || _writer->Idle()) return Engine::WriteFileAtomically(file, bytes);
    Voxel::SaveJob job;
    job.files.push_back({file, std::move(bytes), std::move(bytesIfWorldUnsaved)});
    _writer->Submit(std::move(job));
    // For a queued record, true means accepted and not yet written; a later failure is logged by
    // TakeSaveOutcomes.
    return true;
}

bool DataManager::SavePlayerData() {
    if (!_savingAllowed) return false;
    // What a finished world save committed is settled first.
    if (_writer && _writer->Idle()) TakeSaveOutcomes(_writer->Finish());
    SnapshotLists(UserData);
    const int generation = ++_generation;
    std::vector<unsigned char> ifUnsaved;
    // The world save ahead in the queue is expected to store the in-flight edits, so the normal
    // bytes charge them. This second version gives those blocks back and is used if that save
    // fails.
    if (!_inFlightSpending.empty()) ifUnsaved = PlayerBytes(generation, true, true);
    return WriteRecordNow(PlayerSaveName, PlayerBytes(generation, true, false), std::move(ifUnsaved));
}

bool DataManager::SaveMission() {
    if (!_savingAllowed) return false;
    // The mission record holds no block stock to correct, so it needs no second version.
    return WriteRecordNow(MissionSaveName, MissionBytes(++_generation), {});
}

// Placing a building or a filled outline is saved before the call returns.
bool DataManager::SaveWorld() { return SaveAllNow(); }

// The answer tells whether the latest finished world save failed. It says nothing yet about the
// save asked for here.
bool DataManager::SaveAll() {
    if (!_savingAllowed) return false;
    if (_worldJob) {
        _saveAgain = true;  // one world save at a time; this one follows
        return _worldSaveProblem.empty();
    }
    SubmitWorldSave();
    return _worldSaveProblem.empty();
}

void DataManager::SubmitWorldSave() {
    SnapshotLists(UserData);
    const int generation = ++_generation;
    Voxel::SaveJob job;
    Voxel::VoxelEnvironment* environment = SceneWorld();
    Voxel::VoxelWorld* world = environment ? &environment->World() : nullptr;
    // Blocks are charged on disk only for edits a store holds: a world kept
    // out of the store on purpose gives them back.
    bool chargeEdits = true;
    // With a store, the changed chunks and the records are saved together. Without any world the
    // job carries only the record files, and spending is charged as usual.
    if (world && world->Store()) {
        job.store = world->SharedStore();
        job.chunks = world->SnapshotModified();
        job.records = world->TakeSavedValues();  // where the player stands, say
    } else if (world && !world->StoreProblem().empty()) {
        job.worldUnavailable = true;  // a world that cannot be stored is not saved
    } else if (world) {
        chargeEdits = false;
    }
    // Blocks taken from here on belong to the next save. The exchange must come before
    // PlayerBytes, which reads the in-flight ledger when edits are not charged.
    _inFlightSpending = std::exchange(_unsavedSpending, {});
    // Remembered for TakeSaveOutcomes, which settles the spending once the job is done.
    _worldJobCharges = chargeEdits;
    std::vector<unsigned char> player = PlayerBytes(generation, false, !chargeEdits);
    std::vector<unsigned char> mission = MissionBytes(generation);
    // These copies are what ReconcileWithWorldStores reads back. They are made before the same
    // bytes are moved into the file list below.
    if (job.store) {
        job.records.push_back({PlayerSaveName, generation, player});
        job.records.push_back({MissionSaveName, generation, mission});
    }
    const fs::path playerFile = SaveSystem::PathFor(PlayerSaveName);
    const fs::path missionFile = SaveSystem::PathFor(MissionSaveName);
    if (!playerFile.empty()) {
        std::error_code ec;
        fs::create_directories(playerFile.parent_path(), ec);
        // Encoded twice only when some blocks would have to be given back.
        std::vector<unsigned char> ifUnsaved;
        if (!_inFlightSpending.empty() && chargeEdits) ifUnsaved = PlayerBytes(generation, false, true);
        job.files.push_back({playerFile, std::move(player), std::move(ifUnsaved)});
        job.files.push_back({missionFile, std::move(mission), {}});
    }
    if (!_writer) _writer = std::make_unique<Voxel::StoreWriter>();
    // The id tells this job's outcome apart from those of queued record writes.
    _worldJob = _writer->Submit(std::move(job));
}

void DataManager::TakeSaveOutcomes(std::vector<Voxel::SaveOutcome> outcomes) {
    for (Voxel::SaveOutcome& outcome : outcomes) {
        // A record written on its own has no chunks or spending to settle, so a failure is only
        // logged.
        if (!_worldJob || outcome.id != *_worldJob) {
            if (!outcome.filesSaved) Engine::Log::error("A record could not be saved: {}", outcome.error);
            continue;
        }
        // Cleared before the rest, because the follow-up save at the end sets it again.
        _worldJob.reset();
        if (outcome.worldSaved && outcome.filesSaved) ++_savesWritten;
        if (outcome.worldSaved) {
            if (Voxel::VoxelEnvironment* environment = SceneWorld()) environment->World().MarkSaved(outcome.chunks);
            // Edits in a world that is not kept are never charged on disk.
            if (!_worldJobCharges)
                for (const auto& [id, count] : _inFlightSpending) _unsavedSpending[id] += count;
            _inFlightSpending.clear();
            if (!_worldSaveProblem.empty()) {
                Engine::Log::info("The world is saved again");
                Toast("世界已保存。");
            }
            _worldSaveProblem.clear();
        } else {
            // Added, not assigned, since more blocks may have been taken while the save ran: 3 in
            // flight and 2 taken since make 5 unsaved.
            for (const auto& [id, count] : _inFlightSpending) _unsavedSpending[id] += count;
            _inFlightSpending.clear();
            OnWorldSaveFailed(outcome.error);
        }
        if (!outcome.filesSaved) Engine::Log::error("The records could not be saved: {}", outcome.error);
        // The follow-up waits until the ledgers are settled, because SubmitWorldSave overwrites
        // the in-flight one.
        if (_saveAgain) {
            _saveAgain = false;
            SubmitWorldSave();
        }
    }
}

void DataManager::OnWorldSaveFailed(const std::string& error) {
    const bool first = _worldSaveProblem.empty();
    // This text is also the flag for a failing world save, so it must not be empty even when the
    // error is.
    _worldSaveProblem = "The world cannot be saved" + (error.empty() ? std::string() : " (" + error + ")");
    Engine::Log::error("{}; trying again in {} s", _worldSaveProblem, RetryAfterFailureSeconds);
    // The player is told at the first failure only; repeated failures go to the log until a save
    // succeeds.
    if (first) Toast("世界无法保存（" + error + "），放置的方块暂不扣除，游戏会继续尝试保存。");
    // At most one retry waits at a time, however many saves fail meanwhile.
    if (!_retryScheduled) {
        _retryScheduled = true;
        StartRoutine(RetryWorldSaveAfter(RetryAfterFailureSeconds));
    }
}

void DataManager::SaveSoon() {
    const float seconds = Engine::SaveSoonAfterChangeSeconds();
    // Changes made during the wait share the save already planned. A delay of zero or less turns
    // these saves off.
    if (seconds <= 0.0f || _saveSoonPending || !_savingAllowed) return;
    _saveSoonPending = true;
    StartRoutine(SaveAfter(seconds));
}

Engine::Routine DataManager::SaveAfter(float seconds) {
    co_await Engine::Wait(seconds);
    // Cleared before saving, so a change made after this point plans a save of its own.
    _saveSoonPending = false;
    SaveAll();
}

Engine::Routine DataManager::RetryWorldSaveAfter(float seconds) {
    co_await Engine::Wait(seconds);
    _retryScheduled = false;
    // Another save may have succeeded during the wait, and then there is nothing to retry. If this
    // one fails too, OnWorldSaveFailed plans the next, which needs the flag cleared above.
    if (!_worldSaveProblem.empty()) SaveAll();
}

void DataManager::Update() {
    if (IsDuplicate() || !_writer) return;
    if (auto outcomes = _writer->TakeFinished(); !outcomes.empty()) TakeSaveOutcomes(std::move(outcomes));
}

void DataManager::FinishSaves() {
    if (!_writer) return;
    // Outcomes may start one more world save (one asked for meanwhile).
    while (_worldJob || !_writer->Idle()) TakeSaveOutcomes(_writer->Finish());
}

void DataManager::SetSaveStepObserver(std::function<void(Voxel::SaveStep)> observer) {
    // Work already handed over is finished first, so the observer sees steps of later saves only.
    FinishSaves();
    if (!_writer) _writer = std::make_unique<Voxel::StoreWriter>();
    _writer->SetStepObserver(std::move(observer));
}

bool DataManager::SaveAllNow() {
    if (!_savingAllowed) return false;
    // An earlier job must be settled first, since submitting replaces both the job id and the
    // in-flight ledger. The second wait makes the answer speak for this save.
    FinishSaves();
    SubmitWorldSave();
    FinishSaves();
    return _worldSaveProblem.empty();
}

}  // namespace Brickvale
