#pragma once

namespace Brickvale {

// What the building popups ask of the construction: finish a placed building
// at once, or take it down voxel by voxel. The scene builder hands the
// player's construction to the popups; without one they refuse and charge nothing.
class ConstructionActions {
public:
    virtual ~ConstructionActions() = default;
    // The record index of the building the player last placed or worked on, -1 for none.
    [[nodiscard]] virtual int CurrentBuilding() const = 0;
    virtual void BeginBuilding(int recordIndex) = 0;
    virtual void BeginRemoveBuilding(int recordIndex) = 0;
};

}  // namespace Brickvale
