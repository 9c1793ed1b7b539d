#pragma once
#include <string>
#include "game/services/analytics/Records.h"
#include "game/state/ModelDefinition.h"
namespace Brickvale {
// What the placement preview asks of the shop about the building chosen there.
class BuildingChoice {
public:
    virtual ~BuildingChoice() = default;
    [[nodiscard]] virtual const ModelDefinition* GetModelDefinition() const = 0;  // nullptr: nothing chosen
    [[nodiscard]] virtual int GetCurrentBuilding() const = 0;                     // catalogue id
    [[nodiscard]] virtual std::string GetNameCurrentBuilding() const = 0;
    [[nodiscard]] virtual Analytics::TYPE_BUILDING GetCurrentTab() const = 0;
};
}
