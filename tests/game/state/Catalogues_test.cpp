/*
 * Loads the shipped item, level and building catalogues along with small hand-written ones, and
 * checks what a good file yields and what message a bad one gives. Write puts text into a
 * temporary folder, and LoadError turns the CatalogueError thrown by a catalogue's Load into a
 * string the tests can search. The shipped files are also held against each other: building bits
 * must name blocks that items place, and items must match the placeable voxel types of the world
 * in both directions. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "game/state/BuildingFactory.h"
#include "game/state/CatalogueFile.h"
#include "game/state/ItemFactory.h"
#include "game/state/LevelData.h"
#include "game/world/WorldContent.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {
namespace fs = std::filesystem;

// Writing the same name again replaces the earlier text, because an ofstream truncates by default.
// The unnamed stream closes at the end of its statement, so the file is complete before its path
// is returned.
fs::path Write(const Testing::TempDir& dir, const char* name, const std::string& text) {
    const fs::path file = dir.Path() / name;
    std::ofstream(file) << text;
    return file;
}

// The message a bad file gives, or "" when it loads.
template <typename Factory>
std::string LoadError(const fs::path& file) {
    // Only CatalogueError is caught. An exception of another type escapes and fails the test
    // instead of passing for a message.
    try {
        Factory::Load(file);
        return "";
    } catch (const CatalogueError& e) {
        return e.what();
    }
}

TEST(Catalogues, TheShippedCataloguesLoadAndHoldTogether) {
    const auto items = ItemFactory::Load(ItemFactory::DefaultFile());
    // Stops on an empty list, which would let the loop below finish without checking anything.
    ASSERT_FALSE(items.ItemDatas.empty());
    for (std::size_t i = 0; i < items.ItemDatas.size(); ++i) {
        // An item's ID is its position in the list, so the two can be used interchangeably as an
        // index.
        EXPECT_EQ(items.ItemDatas[i].ID, static_cast<int>(i));
        EXPECT_EQ(items.ItemDatas[i].TypeItem, TypeItem::Block);
    }

    const auto levels = LevelData::Load(LevelData::DefaultFile());
    ASSERT_GE(levels.MaxLevel(), 100);
    // Early levels come quickly, later ones take longer.
    EXPECT_LE(levels.ExpRequired(1), 200);
    for (int level = 2; level <= levels.MaxLevel(); ++level) {
        EXPECT_GE(levels.ExpRequired(level), levels.ExpRequired(level - 1)) << level;
        // Levels count from 1 and the vector from 0, so level 2 reads LevelDatas[1].
        EXPECT_GT(levels.LevelDatas[static_cast<std::size_t>(level - 1)].GoldReward, 0);
    }

    const auto buildings = BuildingFactory::Load(BuildingFactory::DefaultFile());
    ASSERT_GE(buildings.BuildingDatas.size(), 3u);
    for (const BuildingData& b : buildings.BuildingDatas) {
        const ModelDefinition& m = b.ModelDefinition;
        ASSERT_FALSE(m.Bits.empty()) << b.Name;
        for (const ModelBit& bit : m.Bits) {
            EXPECT_GE(bit.Index, 0);
            // Index numbers a cell of the model's box: a model of 2 by 2 by 3 cells allows 0 to
            // 11.
            EXPECT_LT(bit.Index, m.SizeX * m.SizeY * m.SizeZ);
            // Every bit's outline type names a block the player can stock.
            const std::string block = bit.VoxelType.substr(0, bit.VoxelType.size() - std::string(" Trans").size());
            // Putting the suffix back proves that what was cut off really was " Trans". "Glass
            // Trans" gives "Glass" and matches again, while a name without the suffix loses its
            // last six characters and fails here.
            EXPECT_EQ(bit.VoxelType, block + " Trans");
            EXPECT_TRUE(std::any_of(items.ItemDatas.begin(), items.ItemDatas.end(),
                                    [&](const Item& item) { return item.voxelDefinition == block; }))
                << b.Name << " uses " << block;
        }
    }
}

TEST(Catalogues, ModelLayersNumberCellsXThenZThenY) {
    Testing::TempDir dir;
    // The third row of the first layer has three cells where its neighbours have two. The message
    // counts layers and rows from 0, so it must point to layer 0, row 2.
    const auto file = Write(dir, "buildings.json", R"({"BuildingDatas":[{"Name":"L","Id":0,"LevelUnlock":1,
        "TagIndex":1,"TYPE_BUILDING":"_city","GemReward":0,"GoldReward":0,"ExpReward":0,"AmountFree":1,
        "Price":10,"TypePrice":"Gold","Model":{"OffsetY":-1,"Palette":{"S":"Stone","G":{"Block":"Glass","Color":"#102030"}},
        "Layers":[["S.","..","..."],["..",".G"]]}}]})");
    // Rows of unequal length are refused; fix the file and load again.
    EXPECT_NE(LoadError<BuildingFactory>(file).find("layer 0 row 2"), std::string::npos);
    // This goes to the same path, so file now leads to the corrected text, with three rows of two
    // cells in both layers.
    Write(dir, "buildings.json", R"({"BuildingDatas":[{"Name":"L","Id":0,"LevelUnlock":1,
        "TagIndex":1,"TYPE_BUILDING":"_city","GemReward":0,"GoldReward":0,"ExpReward":0,"AmountFree":1,
        "Price":10,"TypePrice":"Gold","Model":{"OffsetY":-1,"Palette":{"S":"Stone","G":{"Block":"Glass","Color":"#102030"}},
        "Layers":[["S.","..","S."],["..","..",".G"]]}}]})");
    const auto model = BuildingFactory::Load(file).BuildingDatas[0].ModelDefinition;
    // The row length gives SizeX, the rows in a layer give SizeZ and the number of layers gives
    // SizeY.
    EXPECT_EQ(model.SizeX, 2);
    EXPECT_EQ(model.SizeZ, 3);
    EXPECT_EQ(model.SizeY, 2);
    EXPECT_EQ(model.OffsetY, -1);
    // A dot leaves its cell empty and makes no bit, so the 12 cells yield three bits, listed layer
    // by layer and row by row.
    ASSERT_EQ(model.Bits.size(), 3u);
    EXPECT_EQ(model.Bits[0].Index, 0);
    EXPECT_EQ(model.Bits[1].Index, 0 + 2 * 2);               // x 0, z 2, y 0
    // The index is x + SizeX * (z + SizeZ * y), here 1 + 2 * 5 = 11, the last of the 12 cells.
    EXPECT_EQ(model.Bits[2].Index, 1 + 2 * (2 + 3 * 1));     // x 1, z 2, y 1
    EXPECT_EQ(model.Bits[2].VoxelType, "Glass Trans");
    // The palette gives six hex digits, and the stored colour has FF added as its lowest byte.
    EXPECT_EQ(model.Bits[2].Color, 0x102030FFu);
}

TEST(Catalogues, ABadFileNamesTheFileTheEntryAndTheField) {
    Testing::TempDir dir;
    // This entry is valid at position 0. Used twice, its second copy sits at position 1 with ID 0,
    // so the ID is the only thing wrong.
    const std::string goodItem =
        R"({"TypeItem":"Block","Name":"Grass","ID":0,"Tag":0,"Price":5,"TypeCoin":"Gold","AmountByBuy":10,"voxelDefinition":"Grass"})";
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> mentions;
    } itemCases[] = {
        {"not JSON", "{\"ItemDatas\": [", {"items.json", "not valid JSON"}},
        {"no array", "{}", {"items.json", "\"ItemDatas\" is missing"}},
        {"id out of place", "{\"ItemDatas\":[" + goodItem + "," + goodItem + "]}", {"ItemDatas[1]", "\"Grass\"", "\"ID\"", "position 1"}},
        {"missing price", R"({"ItemDatas":[{"TypeItem":"Block","Name":"Sand","ID":0,"Tag":0,"TypeCoin":"Gold","AmountByBuy":1,"voxelDefinition":"Sand"}]})",
         {"ItemDatas[0]", "\"Sand\"", "\"Price\" is missing"}},
        {"unknown coin", R"({"ItemDatas":[{"TypeItem":"Block","Name":"Sand","ID":0,"Tag":0,"Price":1,"TypeCoin":"Silver","AmountByBuy":1,"voxelDefinition":"Sand"}]})",
         {"\"TypeCoin\"", "Silver"}},
        {"price as text", R"({"ItemDatas":[{"TypeItem":"Block","Name":"Sand","ID":0,"Tag":0,"Price":"1","TypeCoin":"Gold","AmountByBuy":1,"voxelDefinition":"Sand"}]})",
         {"\"Price\"", "whole number"}},
    };
    // Each text overwrites the same items.json. The message must contain each listed fragment,
    // which leaves the wording around them free to change.
    for (const auto& c : itemCases) {
        const std::string message = LoadError<ItemFactory>(Write(dir, "items.json", c.text));
        for (const std::string& part : c.mentions) EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
    }

    // Thresholds must rise strictly, so 100 followed by 100 is refused. The first must be at least
    // 1, and a single level is too few.
    const struct {
        const char* what;
        const char* text;
        std::vector<std::string> mentions;
    } levelCases[] = {
        {"thresholds not rising", R"({"LevelDatas":[{"Name":1,"ExpNeed":100,"GemReward":0,"GoldReward":0},{"Name":2,"ExpNeed":100,"GemReward":0,"GoldReward":0}]})",
         {"levels.json", "LevelDatas[1]", "\"ExpNeed\"", "above"}},
        {"zero threshold", R"({"LevelDatas":[{"Name":1,"ExpNeed":0,"GemReward":0,"GoldReward":0},{"Name":2,"ExpNeed":10,"GemReward":0,"GoldReward":0}]})",
         {"LevelDatas[0]", "\"ExpNeed\"", "at least 1"}},
        {"one level", R"({"LevelDatas":[{"Name":1,"ExpNeed":10,"GemReward":0,"GoldReward":0}]})", {"at least two"}},
    };
    for (const auto& c : levelCases) {
        const std::string message = LoadError<LevelData>(Write(dir, "levels.json", c.text));
        for (const std::string& part : c.mentions) EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
    }

    const std::string message = LoadError<BuildingFactory>(Write(dir, "buildings.json", R"({"BuildingDatas":[{"Name":"Hut","Id":0,
        "LevelUnlock":1,"TagIndex":9,"TYPE_BUILDING":"_city","GemReward":0,"GoldReward":0,"ExpReward":0,"AmountFree":1,
        "Price":10,"TypePrice":"Gold","Model":{"Palette":{"S":"Stone"},"Layers":[["S"]]}}]})"));
    // The fragment joins position, name and field, so it also fixes their order and punctuation in
    // the message.
    EXPECT_NE(message.find("BuildingDatas[0] (\"Hut\"): field \"TagIndex\""), std::string::npos) << message;
}

// A block the player can place from the stock: a full or cutout block of the
// world. Water, air, outlines and crossed plants are not blocks; bedrock can
// never be broken again; an upside-down variant comes from flipping its block.
bool IsPlaceableBlock(const VoxelTypeData& type) {
    const bool block = type.RenderType == VoxelRenderType::Opaque || type.RenderType == VoxelRenderType::Cutout;
    return block && !type.ForAutoBuilding && !type.IsBedrock && !type.isUpsideDown;
}

// The first loop goes from items to the world and collects the block names, and the second goes
// from the world back to that set. Either alone leaves a gap: the first cannot see a block without
// an item, the second cannot see an item with an unknown type.
TEST(Catalogues, ItemsAndPlaceableWorldBlocksMatchOneToOne) {
    const auto items = ItemFactory::Load(ItemFactory::DefaultFile());
    const WorldContent world = LoadWorldContent(DefaultWorldContentFolder());

    std::set<std::string> itemBlocks;
    for (const Item& item : items.ItemDatas) {
        // insert reports false in second when the name is already there. Duplicates must be caught
        // here, since count on a set never exceeds 1.
        EXPECT_TRUE(itemBlocks.insert(item.voxelDefinition).second) << "two items place " << item.voxelDefinition;
        const auto index = world.FindVoxelType(item.voxelDefinition);
        // Has to stop the test on failure, because the next line dereferences index.
        ASSERT_TRUE(index.has_value()) << item.Name << " places the unknown type " << item.voxelDefinition;
        EXPECT_TRUE(IsPlaceableBlock(world.Type(*index))) << item.voxelDefinition << " is not a placeable block";
        EXPECT_GT(item.Price, 0) << item.Name;
        EXPECT_GT(item.AmountByBuy, 0) << item.Name;
        EXPECT_GE(item.Tag, 0) << item.Name;
        EXPECT_LE(item.Tag, 3) << item.Name;
    }
    for (const VoxelTypeData& type : world.VoxelTypes) {
        // Items refer to blocks by name, so a type without a name has nothing to be matched by.
        if (IsPlaceableBlock(type) && !type.Name.empty()) {
            EXPECT_EQ(itemBlocks.count(type.Name), 1u) << type.Name << " has no item";
        }
    }
    // Every inventory tab has something on it.
    for (int tab = 0; tab <= 3; ++tab) {
        EXPECT_TRUE(std::any_of(items.ItemDatas.begin(), items.ItemDatas.end(), [&](const Item& i) { return i.Tag == tab; }))
            << "tab " << tab;
    }
}

}  // namespace
}  // namespace Brickvale
