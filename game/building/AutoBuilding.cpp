/*
 * Serves queued world cells one at a time, handing each to a worker thread that picks the next
 * bits of the building at that cell. A request spans several frames: RequireBit loads the search
 * input, the next Update that gets the lock wakes the worker, and a later one collects the result
 * and writes it back to the record. _isProcessing stays true for that whole span and keeps a
 * second request or an Init from replacing the data in use. Searches run with the mutex held, so
 * the main thread's try-locks simply fail until the worker is done.
 */
#include "game/building/AutoBuilding.h"

#include <chrono>

#include "engine/core/Log.h"
#include "game/building/ConstructionRecord.h"
#include "game/state/DataManager.h"

namespace Brickvale {
namespace {
DataManager* Data() { return DataManager::HasInstance() ? DataManager::Instance() : nullptr; }
}  // namespace

// Destroying a std::thread that is still joinable ends the program, so the worker is joined here
// too if no earlier callback did it.
AutoBuilding::~AutoBuilding() { StopWorker(); }

void AutoBuilding::Awake() { ListenToReport(); }

void AutoBuilding::OnEnable() { StartWorker(); }

void AutoBuilding::OnDisable() { StopWorker(); }

void AutoBuilding::OnDestroy() {
    StopWorker();
    // The listener captures this component, so it must not outlive it. Zero stands for no
    // listener.
    if (_reportListener != 0) GetRuntime().CollectReport.RemoveListener(_reportListener);
    _reportListener = 0;
}

void AutoBuilding::Start() {
    DataManager* data = Data();
    if (data && !data->DontInit()) StartRoutine(ResumeConstructions());
}

Engine::Routine AutoBuilding::ResumeConstructions() {
    co_await Engine::Wait(2.0f);
    DataManager* data = Data();
    // Checked after the wait, so a player controller assigned during those two seconds still
    // counts.
    if (!data || !_playerManager) co_return;
    for (int i = 0; i < data->GetAmountElementBuildingSaving(); ++i) {
        const AutoBuildingSaving& record = data->GetAutoBuildingSaving(i);
        if (record.HasActiveAutoBuilding && !record.HasCompleteAutoBuilding) _playerManager->BeginBuilding(i);
    }
}

void AutoBuilding::StartWorker() {
    if (_thread.joinable()) return;
    {
        // The flag is still true from an earlier stop, and a new thread would return at once if it
        // were not cleared first.
        std::lock_guard lock(_lockObject);
        _stopWorker = false;
    }
    _thread = std::thread([this] { ThreadUpdate(); });
}

void AutoBuilding::StopWorker() {
    if (!_thread.joinable()) return;
    {
        // Setting the flag under the lock keeps the worker from missing it between testing its
        // condition and falling asleep. The lock is released before the join because the worker
        // needs it to wake and return.
        std::lock_guard lock(_lockObject);
        _stopWorker = true;
    }
    _wake.notify_all();
    _thread.join();
}

void AutoBuilding::ThreadUpdate() {
    std::unique_lock lock(_lockObject);
    while (true) {
        _wake.wait(lock, [this] { return _stopWorker || _requireNewBitInOtherThread; });
        // A stop wins over a pending request. The request flag stays set, so a worker started
        // later by OnEnable serves it.
        if (_stopWorker) return;
        // The search also removes the bits it returns from _currentIndexBitRemaining, so both
        // lists change under the same lock.
        _searchingBitIndex = SearchNeighbourBits(_modelDefinition, _currentBit, _currentIndexBitRemaining);
        _requireNewBitInOtherThread = false;
    }
}

AutoBuilding::InitResult AutoBuilding::Init(const ModelDefinition& model) {
    InitResult result;
    if (_isProcessing || model.Bits.empty()) return result;
    std::unique_lock lock(_lockObject, std::try_to_lock);
    if (!lock.owns_lock()) return result;
    // No record has index -1, so the next RequireBit reloads the remaining bits from its record.
    _currentIdBuilding = -1;
    _loadedModel = &model;
    _modelDefinition = SearchModel::From(model);
    _currentIndexBitRemaining.resize(model.Bits.size());
    for (std::size_t i = 0; i < model.Bits.size(); ++i) _currentIndexBitRemaining[i] = static_cast<int>(i);
    // A model of 5 bits gives 0 and 1 to show first and leaves 2, 3 and 4; a model of one bit
    // gives just that bit and leaves nothing.
    const std::size_t first = std::min<std::size_t>(2, _currentIndexBitRemaining.size());
    result.FirstBits.assign(_currentIndexBitRemaining.begin(), _currentIndexBitRemaining.begin() + static_cast<std::ptrdiff_t>(first));
    _currentIndexBitRemaining.erase(_currentIndexBitRemaining.begin(), _currentIndexBitRemaining.begin() + static_cast<std::ptrdiff_t>(first));
    result.Remaining = _currentIndexBitRemaining;
    result.Accepted = true;
    return result;
}

void AutoBuilding::PushBitToStack(float x, float y, float z) { _stackForSearching.emplace_back(x, y, z); }

bool AutoBuilding::RequireBit() {
    if (_isProcessing || _stackForSearching.empty()) return false;
    DataManager* data = Data();
    if (!data) return false;
    // The worker is idle here; should it still hold the lock, try next frame.
    std::unique_lock lock(_lockObject, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    const glm::vec3 position = _stackForSearching.back();
    // From here on the cell is used up, even if the checks below find no building or no bits left.
    // A busy lock returns earlier and keeps it queued.
    _stackForSearching.pop_back();
    const int index = data->GetBuilding(position.x, position.y, position.z);
    if (index < 0) return false;
    const AutoBuildingSaving& record = data->GetAutoBuildingSaving(index);
    if (record.BitIndexRemaining.empty() && record.BitWaiting.empty()) return false;
    const ModelDefinition& model = data->GetModelDefinition(record.Id);
    _requireNewBit = true;
    _isProcessing = true;
    _discardResult = false;
    // Requests in a row for the same record continue with the list the last search left; another
    // record or model needs a fresh copy.
    if (index != _currentIdBuilding || _loadedModel != &model) {
        _currentIndexBitRemaining = record.BitIndexRemaining;
        _modelDefinition = SearchModel::From(model);
        _currentIdBuilding = index;
    }
    _loadedModel = &model;
    _currentBit = ModelCellOf(record, model, position);
    return true;
}

bool AutoBuilding::StepUnderLock(std::vector<int>& handOver, std::vector<int>& remaining, int& record, bool& discard) {
    std::unique_lock lock(_lockObject, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    if (_requireNewBit) {
        _requireNewBit = false;
        _requireNewBitInOtherThread = true;
        // Unlocked before the notify so that the woken worker can take the mutex straight away.
        lock.unlock();
        _wake.notify_one();
        return false;
    }
    // The worker clears its flag only after storing the result, so a request in progress with that
    // flag clear means the result is ready.
    if (!_isProcessing || _requireNewBitInOtherThread) return false;
    handOver = std::move(_searchingBitIndex);
    _searchingBitIndex.clear();
    remaining = _currentIndexBitRemaining;
    record = _currentIdBuilding;
    discard = _discardResult;
    return true;
}

void AutoBuilding::Update() {
    const auto started = std::chrono::steady_clock::now();
    std::vector<int> handOver;
    std::vector<int> remaining;
    int record = -1;
    bool discard = false;
    bool worked = false;
    if (StepUnderLock(handOver, remaining, record, discard)) {
        worked = true;
        DataManager* data = Data();
        if (!discard && record >= 0 && data && record < data->GetAmountElementBuildingSaving()) {
            if (_playerManager) _playerManager->PushToBitWaiting(handOver, record);
            data->GetAutoBuildingSaving(record).BitIndexRemaining = std::move(remaining);
        }
        _isProcessing = false;
        _discardResult = false;
    }
    // RequireBit stands first because || would skip the call whenever worked is already true.
    if (!_stackForSearching.empty() && !_isProcessing) worked = RequireBit() || worked;
    if (worked) {
        const std::chrono::duration<float, std::milli> spent = std::chrono::steady_clock::now() - started;
        if (_workFrameMs.size() < 4096) _workFrameMs.push_back(spent.count());
    }
}

// Indices above the removed record move down by one: with record 3 loaded, removing record 1 makes
// it 2, while removing record 3 itself unloads it. A search in flight needs no restart after a
// shift, since StepUnderLock reads the index only when the result is taken.
void AutoBuilding::OnRecordRemoved(int recordIndex) {
    if (_currentIdBuilding == recordIndex) {
        _currentIdBuilding = -1;
        _loadedModel = nullptr;
        if (_isProcessing) _discardResult = true;
    } else if (_currentIdBuilding > recordIndex) {
        --_currentIdBuilding;
    }
}

}  // namespace Brickvale
