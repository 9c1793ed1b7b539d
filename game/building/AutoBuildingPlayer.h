#pragma once
#include <vector>

namespace Brickvale {

// What the auto-builder asks of the player controller, which implements it.
class AutoBuildingPlayer {
public:
    virtual ~AutoBuildingPlayer() = default;
    // Appends bits to a record's waiting list and shows them as outline.
    virtual void PushToBitWaiting(const std::vector<int>& bits, int recordIndex) = 0;
    // Finishes a record's construction automatically.
    virtual void BeginBuilding(int recordIndex) = 0;
};

}  // namespace Brickvale
