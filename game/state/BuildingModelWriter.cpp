/*
 * Writes a building model back out as layered text or as inline JSON. Both writers first call
 * ToGrid, which checks the model and gives each block and colour pair a symbol, so they refuse the
 * same models and use the same symbols. They then print the palette and the rows from that grid.
 * Plain white and a zero offset are left out of the output.
 */
#include <cstdio>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "game/state/BuildingModelText.h"
#include "game/state/CatalogueFile.h"
#include "game/state/JsonValues.h"

namespace Brickvale {
namespace {

constexpr std::string_view OutlineSuffix = " Trans";
// Handed out from the left. The characters must all differ, and '.' and '#' must stay out because
// the text reader refuses them as symbols.
constexpr std::string_view Symbols =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@$%&*+=?!^~<>/|-_:;";

// Ordered by name and then colour to serve as a map key, so one block in two tints gets two
// symbols.
struct Block {
    std::string Name;
    std::uint32_t Color = 0xFFFFFFFFu;
    // Spelled out: libc++ 13's std::string has no operator<=> to default to.
    friend bool operator<(const Block& a, const Block& b) {
        return std::tie(a.Name, a.Color) < std::tie(b.Name, b.Color);
    }
};

std::string ColorText(std::uint32_t color) {
    // Room for '#', eight digits and the terminator.
    char text[10];
    // Opaque colours drop the alpha that ParseModelColor adds back: 0xC03028FF gives "#c03028",
    // while 0xC0302880 gives "#c0302880".
    if ((color & 0xFFu) == 0xFFu) {
        std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(color >> 8));
    } else {
        std::snprintf(text, sizeof text, "#%08x", static_cast<unsigned>(color));
    }
    return text;
}

// The model as a grid of symbols with the block each symbol stands for.
struct SymbolGrid {
    std::vector<std::pair<char, Block>> Palette;
    std::vector<char> Cells;  // model cell order, '.' empty

    // Relies on y being the slowest axis of the cell order, so that a layer is one unbroken run of
    // SizeX * SizeZ cells.
    [[nodiscard]] bool LayerEmpty(const ModelDefinition& m, int y) const {
        const std::size_t layer = static_cast<std::size_t>(m.SizeX) * static_cast<std::size_t>(m.SizeZ);
        for (std::size_t i = 0; i < layer; ++i)
            if (Cells[static_cast<std::size_t>(y) * layer + i] != '.') return false;
        return true;
    }
    [[nodiscard]] std::string Row(const ModelDefinition& m, int y, int z) const {
        std::string row;
        for (int x = 0; x < m.SizeX; ++x) row += Cells[static_cast<std::size_t>(m.CellIndex(x, y, z))];
        return row;
    }
};

SymbolGrid ToGrid(const ModelDefinition& model) {
    // The same limits as the text reader's, so a written size line can be read again.
    if (model.SizeX < 1 || model.SizeY < 1 || model.SizeZ < 1 || model.SizeX > 255 || model.SizeY > 255 || model.SizeZ > 255)
        throw CatalogueError("a model must measure 1 to 255 cells along each axis");
    if (model.Bits.empty()) throw CatalogueError("the model has no blocks");
    SymbolGrid grid;
    grid.Cells.assign(static_cast<std::size_t>(model.SizeX) * static_cast<std::size_t>(model.SizeY) *
                          static_cast<std::size_t>(model.SizeZ),
                      '.');
    std::map<Block, char> symbols;
    for (const ModelBit& bit : model.Bits) {
        const std::string_view type = bit.VoxelType;
        // The `<=` also refuses a bare " Trans", which would leave an empty block name.
        if (type.size() <= OutlineSuffix.size() || !type.ends_with(OutlineSuffix))
            throw CatalogueError("the voxel type \"" + bit.VoxelType + "\" of cell " + std::to_string(bit.Index) +
                                 " is not an outline type \"<block> Trans\"");
        if (bit.Index < 0 || static_cast<std::size_t>(bit.Index) >= grid.Cells.size())
            throw CatalogueError("cell " + std::to_string(bit.Index) + " lies outside the model");
        char& cell = grid.Cells[static_cast<std::size_t>(bit.Index)];
        // A cell that is no longer '.' was set by an earlier bit; a second one is refused even
        // when it is the same block.
        if (cell != '.') throw CatalogueError("cell " + std::to_string(bit.Index) + " holds two blocks");
        const Block block{std::string(type.substr(0, type.size() - OutlineSuffix.size())), bit.Color};
        auto it = symbols.find(block);
        if (it == symbols.end()) {
            // Tested before a new symbol is taken, as the index below would otherwise run past the
            // end of Symbols.
            if (symbols.size() == Symbols.size())
                throw CatalogueError("the model uses more than " + std::to_string(Symbols.size()) +
                                     " kinds of block and colour, more than a model file can name");
            // The map's size is the index of the next free symbol: the first kind of block gets
            // 'A', the second 'B'. Palette keeps this order of first use, while the map is sorted
            // by name.
            it = symbols.emplace(block, Symbols[symbols.size()]).first;
            grid.Palette.emplace_back(it->second, block);
        }
        cell = it->second;
    }
    return grid;
}

}  // namespace

// `title` should be a single line, since only its first line falls behind the '#'.
std::string ToModelText(const ModelDefinition& model, const std::string& title) {
    const SymbolGrid grid = ToGrid(model);
    std::string text = "# " + title + "\n";
    text += "size " + std::to_string(model.SizeX) + " " + std::to_string(model.SizeY) + " " + std::to_string(model.SizeZ) + "\n";
    if (model.OffsetY != 0) text += "offset " + std::to_string(model.OffsetY) + "\n";
    // Block lines go before the layers because the reader must know a symbol when a row uses it.
    for (const auto& [symbol, block] : grid.Palette) {
        text += std::string("block ") + symbol + " " + block.Name;
        if (block.Color != 0xFFFFFFFFu) text += " " + ColorText(block.Color);
        text += "\n";
    }
    for (int y = 0; y < model.SizeY; ++y) {
        // Can be skipped because each layer line carries its number and the reader leaves missing
        // layers empty.
        if (grid.LayerEmpty(model, y)) continue;
        text += "layer " + std::to_string(y) + "\n";
        for (int z = 0; z < model.SizeZ; ++z) text += grid.Row(model, y, z) + "\n";
    }
    return text;
}

std::string ToModelJson(const ModelDefinition& model) {
    const SymbolGrid grid = ToGrid(model);
    Json palette = Json::object();
    for (const auto& [symbol, block] : grid.Palette) {
        // An untinted block is a bare string; a tint needs an object with "Block" and "Color".
        if (block.Color == 0xFFFFFFFFu) {
            palette[std::string(1, symbol)] = block.Name;
        } else {
            palette[std::string(1, symbol)] = Json{{"Block", block.Name}, {"Color", ColorText(block.Color)}};
        }
    }
    Json layers = Json::array();
    // Empty layers are written too: the layers have no numbers here, so a layer's place in the
    // array is its height, and dropping one would lower those above it.
    for (int y = 0; y < model.SizeY; ++y) {
        Json rows = Json::array();
        for (int z = 0; z < model.SizeZ; ++z) rows.push_back(grid.Row(model, y, z));
        layers.push_back(std::move(rows));
    }
    Json root = Json::object();
    if (model.OffsetY != 0) root["OffsetY"] = model.OffsetY;
    root["Palette"] = std::move(palette);
    root["Layers"] = std::move(layers);
    return root.dump(2) + "\n";
}

}  // namespace Brickvale
