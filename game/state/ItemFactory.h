#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "game/state/TypeCoin.h"

namespace Brickvale {

enum class TypeItem { None = 0, Block = 1, Tool = 2 };

// One entry of the item catalogue. `ID` equals its position in the catalogue.
struct Item {
    Brickvale::TypeItem TypeItem = Brickvale::TypeItem::None;
    std::string Name;
    int ID = 0;
    int Tag = 0;  // inventory tab
    std::string Icon;
    int Price = 0;
    Brickvale::TypeCoin TypeCoin = Brickvale::TypeCoin::Gold;
    int AmountByBuy = 0;
    std::string voxelDefinition;  // name of the voxel type this item places
};

// The item catalogue (content/catalogues/items.json).
struct ItemFactory {
    std::vector<Item> ItemDatas;

    // Throws CatalogueError naming the file, the entry and the field.
    static ItemFactory Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();
};

}  // namespace Brickvale
