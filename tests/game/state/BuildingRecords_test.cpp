/*
 * These tests check how placed buildings are recorded and found again by position. A small made-up
 * catalogue is loaded into a scene on top of a seeded player record, and the tests then place,
 * look up, overlap and remove buildings through the data manager. Lookups and overlap checks share
 * one idea of a footprint: a box from the origin to origin plus size, both ends included, turned
 * with the building. One test reads the save file back to see which changes reach the disk.
 */
#include <gtest/gtest.h>

#include "game/state/BuildingGeometry.h"
#include "tests/game/state/StateScene.h"
#include "tests/game/state/StateTestSupport.h"

namespace Brickvale {
namespace {
using Testing::Harness;
using Testing::HarnessOptions;
using Testing::TempDir;

// Two types whose ids equal their positions in the list. The box has three different sizes, so a
// mix-up of axes shows in the results. Its single bit does not matter to the footprint, which
// follows the declared sizes.
std::shared_ptr<BuildingFactory> BoxCatalogue() {
    auto factory = std::make_shared<BuildingFactory>();
    BuildingData box;
    box.Name = "Box";
    box.Id = 0;
    box.TYPE_BUILDING = Analytics::TYPE_BUILDING::_city;
    box.ModelDefinition.SizeX = 4;
    box.ModelDefinition.SizeY = 3;
    box.ModelDefinition.SizeZ = 6;
    box.ModelDefinition.Bits = {{0, "Stone Trans", 0xFFFFFFFF}};
    factory->BuildingDatas.push_back(box);
    // Copied from the box, so fields not set below keep the box's values.
    BuildingData small = box;
    small.Name = "Small";
    small.Id = 1;
    small.LevelUnlock = 3;
    small.TYPE_BUILDING = Analytics::TYPE_BUILDING::_fame;
    small.ModelDefinition.SizeX = small.ModelDefinition.SizeY = small.ModelDefinition.SizeZ = 1;
    factory->BuildingDatas.push_back(small);
    return factory;
}

class BuildingRecords : public ::testing::Test {
protected:
    // The order matters: the record has to be on disk before the game starts on that folder, and
    // the data manager exists only once the scene is loaded.
    BuildingRecords() {
        UserData returning;
        returning.Level = 1;
        Testing::SeedPlayerRecord(_dir.Path(), returning);
        HarnessOptions options;
        options.DataDir = _dir.Path();
        _game = std::make_unique<Harness>("Menu", options);
        Testing::StateSceneSetup setup;
        setup.Buildings = BoxCatalogue();
        Testing::LoadStateScene(*_game, setup);
        data = DataManager::Instance();
    }
    void Place(float x, float y, float z, int rotation, int id = 0) {
        data->AddAutoBuilding(x, y, z, rotation, id, {0}, {});
    }

    // Declared before the game, so it is destroyed after it and the folder outlives the harness
    // that uses it.
    TempDir _dir;
    std::unique_ptr<Harness> _game;
    DataManager* data = nullptr;
};

// A turn of 90 takes (x, y, z) to (z, y, -x), so (2, 1, 3) becomes (3, 1, -2). An angle that is
// not a quarter turn, like 45, counts as no turn.
TEST(BuildingGeometry, LocalCellsTurnWithTheBuildingAndBack) {
    const glm::ivec3 local{2, 1, 3};
    const struct {
        int rotation;
        glm::ivec3 offset;
    } cases[] = {{0, {2, 1, 3}}, {90, {3, 1, -2}}, {180, {-2, 1, -3}}, {270, {-3, 1, 2}}, {45, {2, 1, 3}}};
    const glm::vec3 origin{10.0f, 5.0f, 20.0f};
    for (const auto& c : cases) {
        EXPECT_EQ(LocalToWorldOffset(local, c.rotation), c.offset) << c.rotation;
        const glm::vec3 world = origin + glm::vec3(c.offset);
        // Half a cell is added to test a point inside the cell rather than its corner. For 90
        // degrees (13.5, 6.5, 18.5) must come back as (2, 1, 3), which needs rounding down on the
        // negative side too.
        EXPECT_EQ(WorldToLocal(world + glm::vec3(0.5f), origin, c.rotation), local) << c.rotation;
    }
}

TEST_F(BuildingRecords, FootprintBoundsAreInclusive) {
    // With no records, a lookup gives -1 and nothing overlaps.
    EXPECT_EQ(data->GetBuilding(0, 0, 0), -1);
    EXPECT_FALSE(data->IsOverlapWithOtherBuilding(0, 0, 0, 4, 3, 6, 0));

    Place(10, 5, 20, 0);
    // Positions are rounded down to cells before the comparison. The box of width 4 at x 10 covers
    // 10 to 14, so 14.9 is inside, while 15 and 9.9 are outside.
    const struct {
        glm::vec3 cell;
        int expected;
    } unturned[] = {{{14, 8, 26}, 0}, {{10, 5, 20}, 0}, {{14.9f, 8.9f, 26.9f}, 0}, {{15, 5, 20}, -1}, {{9.9f, 5, 20}, -1},
                    {{10, 9, 20}, -1}, {{10, 4.5f, 20}, -1}};
    for (const auto& c : unturned) {
        EXPECT_EQ(data->GetBuilding(c.cell.x, c.cell.y, c.cell.z), c.expected) << c.cell.x << "," << c.cell.y << "," << c.cell.z;
    }
}

TEST_F(BuildingRecords, ARecordTurnedNinetySpansTheTurnedBox) {
    Place(10, 5, 20, 90);
    // The far corner (4, 3, 6) turns to (6, 3, -4), so the record spans x 10 to 16 and z 16 to 20.
    // The loop probes the four corners, and the checks after it sit one cell beyond an edge.
    for (float x : {10.0f, 16.0f}) {
        for (float z : {16.0f, 20.0f}) EXPECT_EQ(data->GetBuilding(x, 5, z), 0) << x << "," << z;
    }
    EXPECT_EQ(data->GetBuilding(17, 5, 18), -1);
    EXPECT_EQ(data->GetBuilding(12, 5, 15), -1);
    EXPECT_EQ(data->GetBuilding(12, 5, 21), -1);
}

TEST_F(BuildingRecords, OverlapCountsTouchingFacesButNotClearSpaceAbove) {
    Place(10, 5, 20, 0);  // X 10..14, Y 5..8, Z 20..26
    // The last argument counts quarter turns, not degrees. Turned twice, size (3, 1, 4) at (17, 5,
    // 30) reaches back to x 14 and z 26 and just touches the record; one less on both axes stops
    // at 15 and 27. Index 7 is not wrapped to 3, which would span x 13 to 15 and overlap.
    const struct {
        const char* what;
        glm::vec3 at;
        glm::ivec3 size;
        int quarterTurns;
        bool overlaps;
    } cases[] = {{"same place", {10, 5, 20}, {4, 3, 6}, 0, true},
                 {"touching the far x face", {14, 5, 20}, {2, 2, 2}, 0, true},
                 {"one past the far x face", {15, 5, 20}, {2, 2, 2}, 0, false},
                 {"turned 180 into it from beyond", {17, 5, 30}, {3, 1, 4}, 2, true},
                 {"turned 180 short of it", {17, 5, 30}, {2, 1, 3}, 2, false},
                 {"resting on the top", {10, 8, 20}, {2, 2, 2}, 0, true},
                 {"clear above the top", {10, 9, 20}, {2, 2, 2}, 0, false},
                 {"below, reaching its bottom", {10, 2, 20}, {2, 3, 2}, 0, true},
                 {"odd turn index counts as none", {15, 5, 20}, {2, 2, 2}, 7, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(data->IsOverlapWithOtherBuilding(c.at.x, c.at.y, c.at.z, c.size.x, c.size.y, c.size.z, c.quarterTurns),
                  c.overlaps)
            << c.what;
    }
}

TEST_F(BuildingRecords, PlacingSavesAndRemovingRenumbers) {
    Place(0, 0, 0, 0);
    Place(100, 0, 0, 0);
    Place(200, 0, 0, 180, 1);
    // Read from disk straight after placing, with no save call in between, so placing must write
    // the record itself.
    const UserData stored = Testing::StoredPlayer(_dir.Path());
    ASSERT_EQ(stored.AutoBuildingSavings.size(), 3u);
    EXPECT_EQ(stored.AutoBuildingSavings[2].Rotation, 180);
    EXPECT_FALSE(stored.AutoBuildingSavings[2].HasActiveAutoBuilding);
    EXPECT_FALSE(stored.AutoBuildingSavings[2].HasCompleteAutoBuilding);

    EXPECT_EQ(data->GetBuilding(200, 0, 0), 2);
    EXPECT_EQ(data->GetNameBuilding(2), "Small");
    EXPECT_EQ(data->GetTabBuilding(2), Analytics::TYPE_BUILDING::_fame);
    // A building's number is its position in the list, so removing the first moves the one at x
    // 200 from 2 to 1. A number kept from before a removal may point to another building.
    data->RemoveBuildingSaving(0);
    EXPECT_EQ(data->GetAmountElementBuildingSaving(), 2);
    EXPECT_EQ(data->GetBuilding(200, 0, 0), 1);
    EXPECT_EQ(data->GetModelPosition(1), glm::vec3(200, 0, 0));
    EXPECT_EQ(data->GetBuilding(0, 0, 0), -1);
    // Removing does not save by itself.
    EXPECT_EQ(Testing::StoredPlayer(_dir.Path()).AutoBuildingSavings.size(), 3u);
}

TEST_F(BuildingRecords, HintMarksUnlockedTypesNeverPlaced) {
    // A reference to the manager's own counters, so the change below acts on live data. They
    // follow catalogue order: 0 is the box, 1 the small one.
    auto& counters = data->GetBuildingUnlocks();
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_TRUE(data->HasUntriedUnlockedBuilding());
    counters[0].AmountHadBuilding = 1;  // the level-3 one stays locked at level 1
    EXPECT_FALSE(data->HasUntriedUnlockedBuilding());
    // Level 3 unlocks the small building, whose count is still zero, so the hint returns without a
    // further call to refresh it.
    data->UserData.Level = 3;
    EXPECT_TRUE(data->HasUntriedUnlockedBuilding());
}

}  // namespace
}  // namespace Brickvale
