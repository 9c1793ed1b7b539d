/*
 * Reads the item catalogue from JSON into a vector and checks each entry on the way. The first bad
 * field ends the load with an error, so a caller gets the whole catalogue or none of it. Two rules
 * hold across the result: an item's ID is its position, and no two items place the same voxel
 * type.
 */
#include "game/state/ItemFactory.h"

#include <set>

#include "engine/platform/DataFolder.h"
#include "game/state/CatalogueFile.h"

namespace Brickvale {
namespace {
TypeItem ReadTypeItem(const EntryReader& entry) {
    const std::string text = entry.String("TypeItem");
    if (text == "None") return TypeItem::None;
    if (text == "Block") return TypeItem::Block;
    if (text == "Tool") return TypeItem::Tool;
    // No return follows, so this relies on Fail throwing.
    entry.Fail("TypeItem", "must be \"None\", \"Block\" or \"Tool\" (it is \"" + text + "\")");
}

TypeCoin ReadTypeCoin(const EntryReader& entry, const char* field) {
    const std::string text = entry.String(field);
    if (text == "Gold") return TypeCoin::Gold;
    if (text == "Gem") return TypeCoin::Gem;
    entry.Fail(field, "must be \"Gold\" or \"Gem\" (it is \"" + text + "\")");
}
}  // namespace

std::filesystem::path ItemFactory::DefaultFile() { return Engine::ContentFolder() / "catalogues" / "items.json"; }

ItemFactory ItemFactory::Load(const std::filesystem::path& file) {
    const Json root = ReadCatalogueFile(file);
    const Json& entries = RequireArray(root, "ItemDatas", file);
    ItemFactory factory;
    std::set<std::string> voxelTypes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const EntryReader entry(file, "ItemDatas", i, entries[i]);
        Item item;
        item.TypeItem = ReadTypeItem(entry);
        item.Name = entry.String("Name");
        item.ID = entry.Int("ID");
        // The third entry, at position 2, must carry ID 2. Gaps, repeats and reordered entries all
        // fail here, which lets an ID serve directly as an index.
        if (item.ID != static_cast<int>(i)) {
            entry.Fail("ID", "must equal the entry's position " + std::to_string(i) + " (it is " +
                                 std::to_string(item.ID) + ")");
        }
        item.Tag = entry.IntAtLeast("Tag", 0);
        item.Icon = entry.OptionalString("Icon");
        item.Price = entry.IntAtLeast("Price", 0);
        item.TypeCoin = ReadTypeCoin(entry, "TypeCoin");
        // A price may be 0, but a purchase has to give at least one item.
        item.AmountByBuy = entry.IntAtLeast("AmountByBuy", 1);
        item.voxelDefinition = entry.String("voxelDefinition");
        if (item.voxelDefinition.empty()) entry.Fail("voxelDefinition", "must name a voxel type");
        // The set keeps its own copy of each name, so moving the item into the catalogue below
        // does not disturb later comparisons.
        if (!voxelTypes.insert(item.voxelDefinition).second) {
            entry.Fail("voxelDefinition", "names \"" + item.voxelDefinition + "\", which an earlier item has");
        }
        factory.ItemDatas.push_back(std::move(item));
    }
    return factory;
}

}  // namespace Brickvale
