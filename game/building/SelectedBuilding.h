#pragma once
#include "game/building/BuildingChoice.h"
#include "game/state/BuildingFactory.h"

namespace Brickvale {

// A building chosen by its catalogue id, for scenes and runs without a
// shop. The catalogue must outlive it.
class SelectedBuilding : public BuildingChoice {
public:
    SelectedBuilding() = default;
    SelectedBuilding(const BuildingFactory* catalogue, int id) : _catalogue(catalogue), _id(id) {}

    void Select(int id) { _id = id; }
    [[nodiscard]] const BuildingData* Data() const;

    [[nodiscard]] const ModelDefinition* GetModelDefinition() const override;
    [[nodiscard]] int GetCurrentBuilding() const override { return _id; }
    [[nodiscard]] std::string GetNameCurrentBuilding() const override;
    [[nodiscard]] Analytics::TYPE_BUILDING GetCurrentTab() const override;

    // The id of the unlocked building with the fewest bits (-1 for none).
    static int SmallestUnlocked(const BuildingFactory& catalogue, int level);

private:
    const BuildingFactory* _catalogue = nullptr;
    int _id = -1;
};

}  // namespace Brickvale
