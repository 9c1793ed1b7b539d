#pragma once
#include "game/input/CurrentAction.h"
#include "game/input/ModeCamera.h"

namespace Brickvale {

// What the input schemes ask of the player controller beyond the voxel
// character base. The player controller (the world's character) implements
// it; without one the commands do nothing.
class InputPlayer {
public:
    virtual ~InputPlayer() = default;
    virtual CurrentAction GetCurrentAction() const = 0;
    virtual void SetCurrentAction(CurrentAction action) = 0;
    virtual void ChangeModeCamera() = 0;
    // A character that has no camera modes looks in first person.
    [[nodiscard]] virtual Brickvale::ModeCamera GetModeCamera() const { return ModeCamera::FirstPerson; }
    virtual void ToggleMiniMap(bool open) = 0;
    [[nodiscard]] virtual bool IsInMiniMap() const { return false; }
};

// The building preview's four commands, which keys reach as well as its
// buttons. The player controller implements it.
class InputBuildingPreview {
public:
    virtual ~InputBuildingPreview() = default;
    // Enters the preview with the building chosen last.
    virtual void EnterBuildingPreview() = 0;
    virtual void RotateBuildingPreview() = 0;
    virtual void PlaceBuildingPreview() = 0;
    virtual void PlaceAndFinishBuildingPreview() = 0;
    virtual void CancelBuildingPreview() = 0;
};

// The voxel-model tool's operations bound to keys.
class InputToolModel {
public:
    virtual ~InputToolModel() = default;
    virtual void ReplaceAllHighlight() = 0;
    virtual void ReplaceByArea() = 0;
};

}  // namespace Brickvale
