/*
 * These tests follow a building model from the catalogue's form into the voxel engine's form and
 * on to the place where its outline is drawn. ToVoxelModel resolves type names against the
 * registry of a real world and repacks the colours. The drawing test then compares two independent
 * routes to world space: the cell arithmetic of LocalToWorldOffset, and the mesh moved by the
 * placement's matrix. If the two drift apart, the outline shows in other cells than the ones the
 * arithmetic gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "game/state/BuildingFactory.h"
#include "game/state/BuildingGeometry.h"
#include "game/state/BuildingVoxelModel.h"
#include "game/world/EarthWorld.h"
#include "voxel/binding/VoxelRenderBinding.h"

namespace Brickvale {
namespace {

using Cell = std::tuple<int, int, int>;

// How the voxel engine draws a model outline: the mesh of MeshModelOutline,
// moved to the outline's position and turned about +y by its rotation.
glm::mat4 OutlineTransform(const OutlinePlacement& placement) {
    // The matrix product applies the turn first, about the model's own corner, and then the move.
    // The other order would swing the position itself around the world's origin.
    return glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(placement.Position)),
                       glm::radians(placement.RotationDegrees), glm::vec3(0, 1, 0));
}

// GoogleTest creates a new fixture for each test, so world and catalogue are loaded afresh. The
// catalogue is ready at construction, before SetUp makes the world.
class BuildingOutline : public ::testing::Test {
protected:
    void SetUp() override { world = CreateEarthWorld(LoadWorldContent(DefaultWorldContentFolder())); }
    std::unique_ptr<Voxel::VoxelWorld> world;
    BuildingFactory buildings = BuildingFactory::Load(BuildingFactory::DefaultFile());
};

TEST_F(BuildingOutline, EveryBitKeepsItsCellItsOutlineTypeAndItsColour) {
    for (const BuildingData& building : buildings.BuildingDatas) {
        std::string problem;
        const Voxel::ModelDefinition model = ToVoxelModel(building.ModelDefinition, building.Name, world->Types(), &problem);
        EXPECT_TRUE(problem.empty()) << problem;
        // Must hold before the loop, which pairs bits by position: a dropped bit would shift the
        // later pairs and run past the shorter list.
        ASSERT_EQ(model.bits.size(), building.ModelDefinition.Bits.size()) << building.Name;
        EXPECT_EQ(model.sizeX, building.ModelDefinition.SizeX);
        EXPECT_EQ(model.sizeY, building.ModelDefinition.SizeY);
        EXPECT_EQ(model.sizeZ, building.ModelDefinition.SizeZ);
        for (std::size_t i = 0; i < model.bits.size(); ++i) {
            const ModelBit& source = building.ModelDefinition.Bits[i];
            EXPECT_EQ(model.bits[i].voxelIndex, source.Index);
            ASSERT_NE(model.bits[i].voxelDefinition, nullptr);
            EXPECT_EQ(model.bits[i].voxelDefinition->Name, source.VoxelType);
            EXPECT_TRUE(model.bits[i].voxelDefinition->ForAutoBuilding) << source.VoxelType;
            // The catalogue packs red in the top byte and alpha in the lowest, while the engine's
            // colour has them the other way round. For 0x102030FF the converted value must have
            // 0x10 as its low byte and 0xFF as its top byte.
            const Voxel::Color32 c = model.bits[i].color;
            EXPECT_EQ(c & 0xFFu, source.Color >> 24) << "red";
            EXPECT_EQ(c >> 24, source.Color & 0xFFu) << "alpha";
        }
    }
}

TEST_F(BuildingOutline, ADrawnOutlineCoversTheCellsLocalToWorldGivesForEveryTurn) {
    const BuildingData& building = buildings.BuildingDatas.front();
    const Voxel::ModelDefinition model = ToVoxelModel(building.ModelDefinition, building.Name, world->Types());
    // Meshed once, in local space; only the matrix differs between the turns below.
    const Engine::MeshData mesh = Voxel::MeshModelOutline(model, Voxel::White);
    ASSERT_FALSE(mesh.Empty());
    const glm::vec3 origin(10.0f, 5.0f, 20.0f);

    for (int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        const glm::mat4 transform = OutlineTransform(OutlinePlacementFor(origin, rotation));
        std::set<Cell> expected;
        std::set<Cell> drawn;
        for (const Voxel::ModelBit& bit : model.bits) {
            const glm::ivec3 local = model.CellOf(bit.voxelIndex);
            const glm::ivec3 cell = glm::ivec3(origin) + LocalToWorldOffset(local, rotation);
            expected.insert({cell.x, cell.y, cell.z});
            // Follows the cell's centre, since a corner lies on the border of several cells and
            // rounding could tip it either way. A bare 90 degree turn takes the centre of (2, 1,
            // 3) to (3.5, 1.5, -2.5), which is cell z -3, while the cell arithmetic gives z -2.
            // The placement's position therefore has to make up the one-cell difference.
            const glm::vec4 centre = transform * glm::vec4(glm::vec3(local) + 0.5f, 1.0f);
            drawn.insert({static_cast<int>(std::floor(centre.x)), static_cast<int>(std::floor(centre.y)),
                          static_cast<int>(std::floor(centre.z))});
        }
        EXPECT_EQ(drawn, expected);

        // The drawn faces close exactly around those cells.
        glm::vec3 low(1e9f), high(-1e9f);
        for (const Engine::VoxelVertex& v : mesh.vertices) {
            const glm::vec3 p(transform * glm::vec4(v.x, v.y, v.z, 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // A cell's coordinates name its low corner, so the upper bound needs one more on each
        // axis.
        glm::vec3 cellLow(1e9f), cellHigh(-1e9f);
        for (const auto& [x, y, z] : expected) {
            cellLow = glm::min(cellLow, glm::vec3(x, y, z));
            cellHigh = glm::max(cellHigh, glm::vec3(x, y, z) + 1.0f);
        }
        // A tolerance is needed because sine and cosine of the turns are not exact in floating
        // point.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(low[axis], cellLow[axis], 1e-3f) << axis;
            EXPECT_NEAR(high[axis], cellHigh[axis], 1e-3f) << axis;
        }
    }
}

// Both bits lie in separate cells inside the box, so the type name is the only ground for dropping
// one. The problem text must name the missing type and the building it belongs to.
TEST_F(BuildingOutline, AnUnknownBlockIsNamedAndTheRestStays) {
    ModelDefinition model{2, 1, 1, 0, {{0, "Stone Trans", 0xFFFFFFFFu}, {1, "Marble Trans", 0xFFFFFFFFu}}};
    std::string problem;
    const Voxel::ModelDefinition out = ToVoxelModel(model, "Odd", world->Types(), &problem);
    ASSERT_EQ(out.bits.size(), 1u);
    EXPECT_EQ(out.bits[0].voxelDefinition->Name, "Stone Trans");
    EXPECT_NE(problem.find("Marble Trans"), std::string::npos) << problem;
    EXPECT_NE(problem.find("Odd"), std::string::npos) << problem;
}

}  // namespace
}  // namespace Brickvale
