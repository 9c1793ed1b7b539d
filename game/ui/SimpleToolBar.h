#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/player/PlayerToolBar.h"

namespace Engine {
class Scene;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Brickvale {

class PlayerManager;

// A four-slot toolbar of the first block items of the catalogue with their
// stock counts. A click on a slot, or the keys 1 to 4, choose it and switch
// the player to placing blocks.
class SimpleToolBar : public Engine::Component, public PlayerToolBar {
public:
    static constexpr int SlotCount = 4;
    struct Slot {
        int ItemId = -1;  // -1: empty
        std::string voxelDefinition;
        Engine::Image* Frame = nullptr;
        Engine::Text* Name = nullptr;
        Engine::Text* Amount = nullptr;
    };

    std::vector<Slot> Slots;
    int CurrentSlot = 0;
    PlayerManager* Player = nullptr;

    void Start() override;
    void Update() override;
    void Select(int index);
    [[nodiscard]] int AmountOf(int itemId) const;

    HandItem CurrentHandItem() const override;
    void SetCurrentSlotActive(bool active) override;
    void DeactivateAllSlots() override;
    void RefreshAmounts() override;

private:
    void FillFromCatalogue();
    void PaintFrames();
    bool _currentActive = true;
};

// Builds the bar at the bottom centre of the canvas.
SimpleToolBar& AddSimpleToolBar(Engine::Scene& scene, Engine::GameObject& canvas, PlayerManager* player);

}  // namespace Brickvale
