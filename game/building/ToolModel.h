#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/building/ModelBox.h"
#include "voxel/model/ModelDefinition.h"

namespace Engine {
class BoxMarker;
class GameObject;
}  // namespace Engine
namespace Voxel {
class VoxelEnvironment;
struct VoxelType;
class VoxelWorld;
}  // namespace Voxel

namespace Brickvale {

// The model authoring tools: a working box between two corners, captured
// as a building model of outline voxels; a model rebuilt at a third marker;
// and one voxel type poured into the box or into marked cells. Positions are
// world positions of the voxel engine (scene positions minus its pivot).
class ToolModel : public Engine::Component {
public:
    glm::dvec3 FirstPosition{0.0};
    glm::dvec3 SecondPosition{0.0};
    glm::dvec3 ThirdPosition{0.0};
    // Editor-set markers of the first corner, the second corner and the load origin.
    Engine::GameObject* DiamondOne = nullptr;
    Engine::GameObject* DiamondTwo = nullptr;
    Engine::GameObject* DiamondThree = nullptr;
    // The model the load tool rebuilds (editor-set; the world scene points it
    // at CapturedModel, so a capture can be put down again elsewhere).
    const Voxel::ModelDefinition* ModelDefinition = nullptr;
    // x = first layer, y = layer limit of the load tool.
    glm::vec2 Range{0.0f, 256.0f};
    // Parent of the marked cells and the marker each marked cell copies.
    Engine::GameObject* _parentHighlightToReplace = nullptr;
    const Engine::BoxMarker* _highlightTemplate = nullptr;
    // The type the fill tools pour.
    const Voxel::VoxelType* _currentVoxel = nullptr;
    std::string CurrentBlock = "1";
    Voxel::VoxelEnvironment* Environment = nullptr;  // the scene's when unset

    // The last model StartCreate made (in memory only).
    Voxel::ModelDefinition CapturedModel;
    // Raised after each capture.
    Engine::Event<const Voxel::ModelDefinition&> EventOnCaptured;

    void SetFirstPosition(double x, double y, double z);
    void SetSecondPosition(double x, double y, double z);
    void SetThreePosition(double x, double y, double z);
    [[nodiscard]] ModelBox Box() const { return ModelBox::Between(FirstPosition, SecondPosition); }

    // Captures the box into CapturedModel.
    void StartCreate();
    // Rebuilds ModelDefinition at the third marker's cell.
    void LoadModelFromMy();
    // Marks the cell at a world position with a copy of the marker.
    void InitHighlightToReplace(double x, double y, double z);
    [[nodiscard]] int MarkedCellCount() const;
    // Fills every marked cell with _currentVoxel, then removes the marks.
    void ReplaceAllHighlight();
    // Fills the box with _currentVoxel.
    void ReplaceByArea();

    void Awake() override;
    void OnDestroy() override;

private:
    Voxel::VoxelWorld* World() const;
    void MoveMarker(Engine::GameObject* marker, const glm::dvec3& position) const;
    void WriteReport(nlohmann::ordered_json& report) const;

    Engine::ListenerId _reportListener = 0;
};

}  // namespace Brickvale
