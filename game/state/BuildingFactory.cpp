/*
 * Loads the building catalogue from JSON and checks each entry as it is read. Load walks the array
 * in order and fills one BuildingData per entry, using small readers for the enumerations and the
 * model. A model is either written inside the entry as a palette and layers of text, or named
 * there and loaded from a separate file. Bad input is reported through the entry's Fail, and the
 * code after such a call relies on it not returning.
 */
#include "game/state/BuildingFactory.h"

#include <cstdint>
#include <cstdlib>
#include <map>

#include "engine/platform/DataFolder.h"
#include "game/state/BuildingModelText.h"
#include "game/state/CatalogueFile.h"

namespace Brickvale {
namespace {
// The match is exact, including case and the leading underscore. The lookup table is static, so it
// is built once and shared by all entries.
Analytics::TYPE_BUILDING ReadTypeBuilding(const EntryReader& entry) {
    const std::string text = entry.String("TYPE_BUILDING");
    static const std::map<std::string, Analytics::TYPE_BUILDING> names{{"NONE", Analytics::TYPE_BUILDING::NONE},
                                                              {"_amusement", Analytics::TYPE_BUILDING::_amusement},
                                                              {"_others", Analytics::TYPE_BUILDING::_others},
                                                              {"_city", Analytics::TYPE_BUILDING::_city},
                                                              {"_fame", Analytics::TYPE_BUILDING::_fame}};
    const auto it = names.find(text);
    if (it == names.end()) entry.Fail("TYPE_BUILDING", "must be NONE, _amusement, _others, _city or _fame");
    return it->second;
}

TypeCoin ReadTypePrice(const EntryReader& entry) {
    const std::string text = entry.String("TypePrice");
    if (text == "Gold") return TypeCoin::Gold;
    if (text == "Gem") return TypeCoin::Gem;
    entry.Fail("TypePrice", "must be \"Gold\" or \"Gem\" (it is \"" + text + "\")");
}

std::uint32_t ParseColor(const EntryReader& entry, const std::string& text) {
    std::uint32_t color = 0;
    if (!ParseModelColor(text, color)) entry.Fail("Model", "has a palette colour \"" + text + "\" that is not #rrggbb or #rrggbbaa");
    return color;
}

// A model kept in its own file under buildings/ beside the catalogue's folder.
// Only a plain file name is taken, so the catalogue cannot reach elsewhere.
ModelDefinition ReadModelFile(const EntryReader& entry, const Json& file, const std::filesystem::path& catalogue) {
    if (!file.is_string()) entry.Fail("Model", "\"File\" must be a text");
    const std::string name = file.get<std::string>();
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
        entry.Fail("Model", "\"File\" must be a file name in the buildings folder (it is \"" + name + "\")");
    }
    // An error in the model file is reported again through the entry, so the message also ties it
    // to the catalogue entry that names the file.
    try {
        return LoadModelFile(BuildingModelFolder(catalogue) / name);
    } catch (const CatalogueError& e) {
        entry.Fail("Model", std::string("is not usable: ") + e.what());
    }
}

// Gives an empty text for a model written inside the entry. It does not check the type of "File"
// itself, so it must run after ReadModel, which has already refused anything but a text.
std::string ModelFileName(const EntryReader& entry) {
    const Json& model = entry.Object("Model");
    const auto file = model.find("File");
    return file == model.end() ? std::string() : file->get<std::string>();
}

ModelDefinition ReadModel(const EntryReader& entry, const std::filesystem::path& catalogue) {
    const Json& model = entry.Object("Model");
    if (const auto file = model.find("File"); file != model.end()) return ReadModelFile(entry, *file, catalogue);
    struct PaletteEntry {
        std::string Block;
        // A palette entry given as a bare block name, or as an object without "Color", keeps this
        // value.
        std::uint32_t Color = 0xFFFFFFFF;
    };
    std::map<char, PaletteEntry> palette;
    const auto paletteIt = model.find("Palette");
    if (paletteIt == model.end() || !paletteIt->is_object()) entry.Fail("Model", "needs a \"Palette\" object");
    for (const auto& [symbol, value] : paletteIt->items()) {
        // The size is counted in bytes, so a character that takes several bytes in UTF-8 is
        // refused. The dot is reserved because the layers use it for an empty cell.
        if (symbol.size() != 1 || symbol == ".") entry.Fail("Model", "has a palette key \"" + symbol + "\" that is not one character other than '.'");
        PaletteEntry p;
        if (value.is_string()) {
            p.Block = value.get<std::string>();
        } else if (value.is_object() && value.contains("Block") && value["Block"].is_string()) {
            p.Block = value["Block"].get<std::string>();
            if (value.contains("Color")) {
                if (!value["Color"].is_string()) entry.Fail("Model", "has a palette colour that is not a text");
                p.Color = ParseColor(entry, value["Color"].get<std::string>());
            }
        } else {
            entry.Fail("Model", "palette entry '" + symbol + "' must be a block name or {\"Block\", \"Color\"}");
        }
        if (p.Block.empty()) entry.Fail("Model", "palette entry '" + symbol + "' names no block");
        palette[symbol[0]] = p;
    }

    const auto layersIt = model.find("Layers");
    if (layersIt == model.end() || !layersIt->is_array() || layersIt->empty()) {
        entry.Fail("Model", "needs a non-empty \"Layers\" array");
    }
    ModelDefinition definition;
    const auto offsetIt = model.find("OffsetY");
    if (offsetIt != model.end()) {
        // Unsigned values are compared as unsigned first, because a huge one read as signed could
        // wrap into range: 18446744073709551615 would turn into -1 and pass. So 3000000000 fails
        // the first comparison, -5 passes the second, and 5.0 fails because it is not stored as an
        // integer.
        const bool fits = offsetIt->is_number_integer() &&
                          (offsetIt->is_number_unsigned() ? offsetIt->get<unsigned long long>() <= INT32_MAX
                                                          : offsetIt->get<long long>() >= INT32_MIN &&
                                                                offsetIt->get<long long>() <= INT32_MAX);
        if (!fits) entry.Fail("Model", "\"OffsetY\" must be a whole number within an int's range");
        definition.OffsetY = offsetIt->get<int>();
    }
    const Json& layers = *layersIt;
    // The outer array gives the height, each layer's rows the depth and each row's characters the
    // width. Layers [["AB", "A."]] make a model with SizeY 1, SizeZ 2 and SizeX 2 that holds three
    // blocks.
    definition.SizeY = static_cast<int>(layers.size());
    for (std::size_t y = 0; y < layers.size(); ++y) {
        const Json& rows = layers[y];
        const std::string where = "layer " + std::to_string(y);
        if (!rows.is_array() || rows.empty()) entry.Fail("Model", where + " must be a non-empty array of rows");
        // The first layer sets the depth that every later layer must match, so models are always
        // full boxes with dots for the gaps.
        if (y == 0) definition.SizeZ = static_cast<int>(rows.size());
        if (static_cast<int>(rows.size()) != definition.SizeZ) {
            entry.Fail("Model", where + " has " + std::to_string(rows.size()) + " rows, not " + std::to_string(definition.SizeZ));
        }
        for (std::size_t z = 0; z < rows.size(); ++z) {
            if (!rows[z].is_string()) entry.Fail("Model", where + " row " + std::to_string(z) + " must be a text");
            const std::string row = rows[z].get<std::string>();
            // The very first row sets the width. All three sizes are therefore known before the
            // first CellIndex call below.
            if (y == 0 && z == 0) definition.SizeX = static_cast<int>(row.size());
            // The empty test is needed for the first row, which would otherwise match the zero
            // width it has just set.
            if (row.empty() || static_cast<int>(row.size()) != definition.SizeX) {
                entry.Fail("Model", where + " row " + std::to_string(z) + " must be " + std::to_string(definition.SizeX) + " cells long");
            }
            for (std::size_t x = 0; x < row.size(); ++x) {
                if (row[x] == '.') continue;
                const auto it = palette.find(row[x]);
                if (it == palette.end()) {
                    entry.Fail("Model", where + " row " + std::to_string(z) + " uses '" + std::string(1, row[x]) + "', which the palette lacks");
                }
                // Blocks are added layer by layer, then row by row, then along the row. The
                // palette name gets a suffix here, so "Brick" is stored as "Brick Trans".
                definition.Bits.push_back({definition.CellIndex(static_cast<int>(x), static_cast<int>(y), static_cast<int>(z)),
                                           it->second.Block + " Trans", it->second.Color});
            }
        }
    }
    // A grid made only of dots passes every size check above, so it has to be caught here.
    if (definition.Bits.empty()) entry.Fail("Model", "has no blocks");
    return definition;
}
}  // namespace

std::filesystem::path BuildingFactory::DefaultFile() {
    return Engine::ContentFolder() / "catalogues" / "buildings.json";
}

// Goes up two levels, from the file to its folder and then to that folder's parent:
// "content/catalogues/buildings.json" gives "content/buildings".
std::filesystem::path BuildingModelFolder(const std::filesystem::path& catalogue) {
    return catalogue.parent_path().parent_path() / "buildings";
}

BuildingFactory BuildingFactory::Load(const std::filesystem::path& file) {
    const Json root = ReadCatalogueFile(file);
    const Json& entries = RequireArray(root, "BuildingDatas", file);
    BuildingFactory factory;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const EntryReader entry(file, "BuildingDatas", i, entries[i]);
        BuildingData b;
        b.Name = entry.String("Name");
        b.Id = entry.Int("Id");
        // Ids must run 0, 1, 2 and so on in file order, which rules out gaps and duplicates and
        // makes an Id usable as an index into BuildingDatas. Inserting or removing an entry in the
        // middle means renumbering those after it.
        if (b.Id != static_cast<int>(i)) {
            entry.Fail("Id", "must equal the entry's position " + std::to_string(i) + " (it is " + std::to_string(b.Id) + ")");
        }
        b.LevelUnlock = entry.IntAtLeast("LevelUnlock", 1);
        b.ModelDefinition = ReadModel(entry, file);
        b.ModelFile = ModelFileName(entry);
        b.Icon = entry.OptionalString("Icon");
        b.TagIndex = entry.Int("TagIndex");
        if (b.TagIndex < 1 || b.TagIndex > 4) entry.Fail("TagIndex", "must be a shop tab from 1 to 4");
        b.TYPE_BUILDING = ReadTypeBuilding(entry);
        b.GemReward = entry.IntAtLeast("GemReward", 0);
        b.GoldReward = entry.IntAtLeast("GoldReward", 0);
        b.ExpReward = entry.IntAtLeast("ExpReward", 0);
        b.AmountFree = entry.IntAtLeast("AmountFree", 0);
        b.Price = entry.IntAtLeast("Price", 0);
        b.TypePrice = ReadTypePrice(entry);
        factory.BuildingDatas.push_back(std::move(b));
    }
    return factory;
}

}  // namespace Brickvale
