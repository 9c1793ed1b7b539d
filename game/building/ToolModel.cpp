/*
 * Backs a model authoring tool that works on the box between two stored corner positions. The
 * position setters store a point and move its marker; StartCreate captures the box,
 * LoadModelFromMy rebuilds a model at the third position, and the fill methods pour _currentVoxel
 * into the box or into marked cells. Positions stay in voxel world space, and markers are
 * converted to scene space through World(). The marks are simply the children of
 * _parentHighlightToReplace, so there is no separate list to keep in step.
 */
#include "game/building/ToolModel.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Markers.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/world/VoxelWorld.h"

namespace Brickvale {
namespace {
// Floors before the cast so that negative positions land in the right cell: -0.5 gives cell -1,
// where a bare cast would give 0.
glm::ivec3 CellOf(const glm::dvec3& position) {
    return {static_cast<int>(std::floor(position.x)), static_cast<int>(std::floor(position.y)),
            static_cast<int>(std::floor(position.z))};
}

nlohmann::ordered_json Triple(const glm::dvec3& v) { return nlohmann::ordered_json::array({v.x, v.y, v.z}); }
nlohmann::ordered_json Triple(const glm::ivec3& v) { return nlohmann::ordered_json::array({v.x, v.y, v.z}); }
}  // namespace

void ToolModel::Awake() {
    // The listener captures this, so it must be removed before the component goes away, which
    // OnDestroy does.
    _reportListener = GetRuntime().CollectReport.AddListener([this](nlohmann::ordered_json& r) { WriteReport(r); });
}

void ToolModel::OnDestroy() {
    // An id of 0 stands for no listener, and resetting it afterwards makes a second call harmless.
    if (_reportListener) GetRuntime().CollectReport.RemoveListener(_reportListener);
    _reportListener = 0;
}

// Prefers the editor-set environment and falls back to the shared instance. The result is null
// until that environment is initialized, so callers check it each time instead of keeping it.
Voxel::VoxelWorld* ToolModel::World() const {
    Voxel::VoxelEnvironment* env = Environment ? Environment : Voxel::VoxelEnvironment::Instance();
    return env && env->initialized() ? &env->World() : nullptr;
}

void ToolModel::MoveMarker(Engine::GameObject* marker, const glm::dvec3& position) const {
    if (!marker) return;
    Voxel::VoxelWorld* world = World();
    // The marker snaps to the middle of its cell: 3.7 floors to 3 and is shown at 3.5. The stored
    // position keeps its fraction.
    const glm::dvec3 centre = glm::dvec3(CellOf(position)) + glm::dvec3(0.5);
    // With no world to convert through, the world position is used as the scene position
    // unchanged.
    marker->GetTransform().SetPosition(glm::vec3(world ? world->ToScene(centre) : centre));
    marker->SetActive(true);
}

void ToolModel::SetFirstPosition(double x, double y, double z) {
    FirstPosition = {x, y, z};
    MoveMarker(DiamondOne, FirstPosition);
}

void ToolModel::SetSecondPosition(double x, double y, double z) {
    SecondPosition = {x, y, z};
    MoveMarker(DiamondTwo, SecondPosition);
}

void ToolModel::SetThreePosition(double x, double y, double z) {
    ThirdPosition = {x, y, z};
    MoveMarker(DiamondThree, ThirdPosition);
}

void ToolModel::StartCreate() {
    Voxel::VoxelWorld* world = World();
    if (!world) return;
    const ModelBox box = Box();
    CapturedModel = CaptureBox(*world, box);
    Engine::Log::info("Captured a {} x {} x {} model of {} voxels from ({}, {}, {})", CapturedModel.sizeX,
                      CapturedModel.sizeY, CapturedModel.sizeZ, CapturedModel.bits.size(), box.Origin.x, box.Origin.y,
                      box.Origin.z);
    // Listeners receive a reference to CapturedModel itself, which the next capture overwrites, so
    // one that needs the model for longer must copy it.
    EventOnCaptured.Invoke(CapturedModel);
}

void ToolModel::LoadModelFromMy() {
    Voxel::VoxelWorld* world = World();
    if (!world || !ModelDefinition) return;
    const glm::ivec3 origin{static_cast<int>(std::trunc(ThirdPosition.x)), static_cast<int>(std::trunc(ThirdPosition.y)),
                            static_cast<int>(std::trunc(ThirdPosition.z))};
    const int placed = RebuildModel(*world, *ModelDefinition, origin, Range);
    Engine::Log::info("Rebuilt {} voxels of a {} x {} x {} model at ({}, {}, {})", placed, ModelDefinition->sizeX,
                      ModelDefinition->sizeY, ModelDefinition->sizeZ, origin.x, origin.y, origin.z);
}

void ToolModel::InitHighlightToReplace(double x, double y, double z) {
    Engine::GameObject& mark = GetScene().CreateObject("HighlightToReplace", _parentHighlightToReplace);
    auto& box = mark.AddComponent<Engine::BoxMarker>();
    // Without a template the mark keeps BoxMarker's own colours and the new object's scale.
    if (_highlightTemplate) {
        box.Color = _highlightTemplate->Color;
        box.EdgeWidth = _highlightTemplate->EdgeWidth;
        box.FillAlpha = _highlightTemplate->FillAlpha;
        mark.GetTransform().SetLocalScale(_highlightTemplate->GetTransform().LocalScale());
    }
    MoveMarker(&mark, {x, y, z});
}

int ToolModel::MarkedCellCount() const {
    if (!_parentHighlightToReplace) return 0;
    int count = 0;
    // Marks already queued for destruction can still be among the children, so they are left out
    // of the count.
    for (const Engine::GameObject* child : _parentHighlightToReplace->Children())
        if (!child->DestroyPending()) ++count;
    return count;
}

void ToolModel::ReplaceAllHighlight() {
    if (!_parentHighlightToReplace) return;
    Voxel::VoxelWorld* world = World();
    // Loops over a copy of the child list, so that destroying marks cannot disturb the iteration.
    const std::vector<Engine::GameObject*> marks = _parentHighlightToReplace->Children();
    for (Engine::GameObject* mark : marks) {
        // A mark that is already on its way out was handled by an earlier call and must not place
        // its voxel again.
        if (mark->DestroyPending()) continue;
        // If the world or the voxel type is missing, nothing is placed but the marks are still
        // removed.
        if (world && _currentVoxel) {
            // Undoes the conversion made in MoveMarker. The mark sits at a cell centre, half a
            // cell from every face, so small float errors do not move it to a neighbour.
            const glm::dvec3 at = world->ToWorld(glm::dvec3(mark->GetTransform().Position()));
            world->VoxelPlace(at, _currentVoxel, false, _currentVoxel->TintColor);
        }
        GetScene().Destroy(*mark);
    }
}

void ToolModel::ReplaceByArea() {
    Voxel::VoxelWorld* world = World();
    if (!world || !_currentVoxel) return;
    FillBox(*world, Box(), *_currentVoxel);
}

void ToolModel::WriteReport(nlohmann::ordered_json& report) const {
    nlohmann::ordered_json tool;
    const ModelBox box = Box();
    tool["first_position"] = Triple(FirstPosition);
    tool["second_position"] = Triple(SecondPosition);
    tool["third_position"] = Triple(ThirdPosition);
    tool["box_origin"] = Triple(box.Origin);
    tool["box_size"] = Triple(box.Extent);
    tool["captured_size"] = nlohmann::ordered_json::array({CapturedModel.sizeX, CapturedModel.sizeY, CapturedModel.sizeZ});
    tool["captured_voxels"] = CapturedModel.bits.size();
    tool["marked_cells"] = MarkedCellCount();
    tool["fill_type"] = _currentVoxel ? _currentVoxel->Name : "";
    // Indexing creates "game" when it is absent and otherwise adds to it, so entries written there
    // by other listeners stay.
    report["game"]["tool_model"] = std::move(tool);
}

}  // namespace Brickvale
