#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/building/AutoBuildingPlayer.h"
#include "game/building/NeighbourSearch.h"
#include "game/state/ModelDefinition.h"

namespace Brickvale {

// Chooses which outline voxels of a building appear next: the unshown bits
// around the cell the player works on, found by a worker thread. The main
// thread only ever try-locks, so a frame never waits for the worker.
class AutoBuilding : public Engine::Component {
public:
    AutoBuildingPlayer* _playerManager = nullptr;

    struct InitResult {
        std::vector<int> FirstBits;
        bool Accepted = false;
        std::vector<int> Remaining;
    };

    AutoBuilding() = default;
    ~AutoBuilding() override;

    // Loads a model about to be placed: its first two bits to show and the
    // rest for the record. Refused while a request is served.
    InitResult Init(const ModelDefinition& model);
    // A world cell near which new bits are wanted.
    void PushBitToStack(float x, float y, float z);
    // Starts serving the newest queued cell; false when nothing was started.
    bool RequireBit();
    // The model of the record loaded last (null before any).
    [[nodiscard]] const ModelDefinition* GetModelDefinition() const { return _loadedModel; }

    // A record was removed: the loaded index follows its record, and a result
    // for the removed one is dropped.
    void OnRecordRemoved(int recordIndex);

    [[nodiscard]] bool IsProcessing() const { return _isProcessing; }
    [[nodiscard]] int CurrentIdBuilding() const { return _currentIdBuilding; }
    [[nodiscard]] std::size_t QueuedCells() const { return _stackForSearching.size(); }
    [[nodiscard]] bool WorkerRunning() const { return _thread.joinable(); }
    // Main-thread milliseconds of the frames in which this component did work.
    [[nodiscard]] const std::vector<float>& WorkFrameMilliseconds() const { return _workFrameMs; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartWorker();
    void StopWorker();
    void ThreadUpdate();
    // Under the lock: starts the worker or takes its finished result.
    bool StepUnderLock(std::vector<int>& handOver, std::vector<int>& remaining, int& record, bool& discard);
    Engine::Routine ResumeConstructions();
    void ListenToReport();

    // Main thread only.
    std::vector<glm::vec3> _stackForSearching;  // newest last
    bool _isProcessing = false;
    int _currentIdBuilding = -1;
    const ModelDefinition* _loadedModel = nullptr;
    bool _requireNewBit = false;
    bool _discardResult = false;  // the record of the request in flight was removed
    std::vector<float> _workFrameMs;

    // Shared with the worker, only under _lockObject.
    std::vector<int> _currentIndexBitRemaining;
    SearchModel _modelDefinition;
    int _currentBit = 0;
    std::vector<int> _searchingBitIndex;
    bool _requireNewBitInOtherThread = false;
    bool _stopWorker = false;

    std::mutex _lockObject;
    std::condition_variable _wake;
    std::thread _thread;
    Engine::ListenerId _reportListener = 0;
};

}  // namespace Brickvale
