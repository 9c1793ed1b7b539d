/*
 * Parses the layered text form of a building model. ModelTextReader takes the text line by line
 * and has two states: while a layer still owes rows, a line is taken raw as a row, otherwise it is
 * split into words and handled by its keyword. Rows fill a grid of palette characters, which
 * becomes the model's bits once the whole text is read. The size line must come before the first
 * layer, and a block line before the first row that uses its symbol. The first mistake throws, so
 * no partial model is returned.
 */
#include "game/state/BuildingModelText.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "game/state/CatalogueFile.h"

namespace Brickvale {
namespace {

constexpr int kMaxSize = 255;  // one byte per axis, as the compact volume files

// The default colour, opaque white, stays when a block line gives no tint.
struct PaletteEntry {
    std::string Block;
    std::uint32_t Color = 0xFFFFFFFFu;
};

// The words are views into `line`, so they last only as long as the text being parsed.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole text must be the number: "-2" passes, while "12a", "+5" and an empty text fail.
// `value` may already be changed on failure, as "12a" leaves 12 in it.
bool ToInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

class ModelTextReader {
public:
    explicit ModelTextReader(const std::string& where) : _where(where) {}

    // Meant for one call per reader, since the fields keep their state and the model is moved out
    // at the end. A last line without a newline is still read, and a newline at the very end adds
    // no extra line.
    ModelDefinition Read(std::string_view text) {
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++_line;
            ReadLine(line);
            pos = end + 1;
        }
        // ReadSize accepts nothing below 1, so a SizeX of 0 can stand for "no size line yet".
        if (_model.SizeX == 0) Fail("has no \"size\" line");
        if (_rowsLeft > 0) {
            Fail("ends in the middle of layer " + std::to_string(_firstLayer) + ": it has " +
                 std::to_string(_model.SizeZ - _rowsLeft) + " of its " + std::to_string(_model.SizeZ) + " rows");
        }
        Finish();
        return std::move(_model);
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw CatalogueError(_where + ":" + std::to_string(_line) + ": " + why);
    }

    void ReadLine(std::string_view line) {
        // Must come before the keyword tests, because a row may look like one: with SizeX 4 and
        // the right symbols, "size" is a row. It also means that a blank line or a comment between
        // the rows of a layer is an error.
        if (_rowsLeft > 0) {
            ReadRow(line);
            return;
        }
        const auto words = Words(line);
        if (words.empty() || words[0].front() == '#') return;
        if (words[0] == "size") return ReadSize(words);
        if (words[0] == "offset") return ReadOffset(words);
        if (words[0] == "block") return ReadBlock(words);
        if (words[0] == "layer" || words[0] == "layers") return StartLayers(words);
        Fail("does not know \"" + std::string(words[0]) + "\" (size, offset, block, layer or layers)");
    }

    void ReadSize(const std::vector<std::string_view>& words) {
        if (_model.SizeX != 0) Fail("has a second \"size\" line");
        int size[3] = {0, 0, 0};
        if (words.size() != 4 || !ToInt(words[1], size[0]) || !ToInt(words[2], size[1]) || !ToInt(words[3], size[2])) {
            Fail("\"size\" needs three whole numbers: X Y Z");
        }
        for (int s : size) {
            if (s < 1 || s > kMaxSize) Fail("sizes must be from 1 to " + std::to_string(kMaxSize));
        }
        _model.SizeX = size[0];
        _model.SizeY = size[1];
        _model.SizeZ = size[2];
        // Filled with '.', so layers the text leaves out stay empty. At 255 per axis this is
        // 16,581,375 characters.
        _cells.assign(static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]) * static_cast<std::size_t>(size[2]), '.');
    }

    void ReadOffset(const std::vector<std::string_view>& words) {
        if (words.size() != 2 || !ToInt(words[1], _model.OffsetY)) Fail("\"offset\" needs one whole number");
    }

    void ReadBlock(const std::vector<std::string_view>& words) {
        // The length is counted in bytes, so a symbol outside ASCII is refused in UTF-8 text. '.'
        // is taken by the empty cell.
        if (words.size() < 3 || words[1].size() != 1 || words[1] == "." || words[1] == "#") {
            Fail("\"block\" needs a symbol (one character other than '.' and '#') and a block name");
        }
        const char symbol = words[1][0];
        if (_palette.count(symbol)) Fail("gives the symbol '" + std::string(1, symbol) + "' a second time");
        PaletteEntry entry;
        std::size_t nameEnd = words.size();
        // A last word starting with '#' is always read as the tint. "block R Red Wool #c03028" has
        // five words, so nameEnd drops to 4 and the name is words 2 and 3, "Red Wool".
        if (words.back().front() == '#') {
            if (!ParseModelColor(words.back(), entry.Color)) {
                Fail("has the colour \"" + std::string(words.back()) + "\", which is not #rrggbb or #rrggbbaa");
            }
            --nameEnd;
        }
        // Words are joined by one space, whatever spacing the line had.
        for (std::size_t i = 2; i < nameEnd; ++i) {
            if (!entry.Block.empty()) entry.Block += ' ';
            entry.Block += words[i];
        }
        if (entry.Block.empty()) Fail("\"block\" names no block");
        _palette[symbol] = entry;
    }

    void StartLayers(const std::vector<std::string_view>& words) {
        if (_model.SizeX == 0) Fail("gives a layer before the \"size\" line");
        int first = 0, last = 0;
        const bool range = words[0] == "layers";
        bool ok = words.size() == 2;
        if (ok && range) {
            // Splits at the first dash, so "1-3" gives 1 and 3, while "-1-3" has an empty first
            // number and fails as a range.
            const std::size_t dash = words[1].find('-');
            ok = dash != std::string_view::npos && ToInt(words[1].substr(0, dash), first) &&
                 ToInt(words[1].substr(dash + 1), last);
        } else if (ok) {
            ok = ToInt(words[1], first);
            last = first;
        }
        if (!ok) Fail(range ? "\"layers\" needs a range FIRST-LAST" : "\"layer\" needs one whole number");
        if (first < 0) Fail("layers are numbered from 0");
        if (first > last) Fail("the range of layers runs downwards");
        // _lastLayer starts at -1, which lets layer 0 through. Since layers can only rise, no cell
        // is written twice.
        if (first <= _lastLayer) Fail("layers must go up: " + std::to_string(first) + " comes after " + std::to_string(_lastLayer));
        if (last >= _model.SizeY) Fail("layer " + std::to_string(last) + " is above the model's height " + std::to_string(_model.SizeY));
        _firstLayer = first;
        _lastLayer = last;
        // Switches ReadLine to rows for the next SizeZ lines.
        _rowsLeft = _model.SizeZ;
    }

    void ReadRow(std::string_view row) {
        const int z = _model.SizeZ - _rowsLeft;
        // Spaces count as cells here, so a trailing space makes a row too long.
        if (static_cast<int>(row.size()) != _model.SizeX) {
            Fail("row " + std::to_string(z) + " of layer " + std::to_string(_firstLayer) + " has " +
                 std::to_string(row.size()) + " cells, not " + std::to_string(_model.SizeX));
        }
        for (int x = 0; x < _model.SizeX; ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            if (c != '.' && !_palette.count(c)) {
                Fail("uses '" + std::string(1, c) + "' at x " + std::to_string(x) + ", which no \"block\" line gives");
            }
            // A "layers" range gets its rows once and copies each to every layer in it.
            for (int y = _firstLayer; y <= _lastLayer; ++y) _cells[static_cast<std::size_t>(_model.CellIndex(x, y, z))] = c;
        }
        --_rowsLeft;
    }

    // Runs after the last row. Walking the grid in index order gives the bits in cell order, and
    // the palette lookup cannot fail because ReadRow stored only known symbols.
    void Finish() {
        for (std::size_t i = 0; i < _cells.size(); ++i) {
            if (_cells[i] == '.') continue;
            const PaletteEntry& entry = _palette.at(_cells[i]);
            _model.Bits.push_back({static_cast<int>(i), entry.Block + " Trans", entry.Color});
        }
        if (_model.Bits.empty()) {
            _line = 0;
            throw CatalogueError(_where + ": has no blocks");
        }
    }

    std::string _where;
    int _line = 0;
    ModelDefinition _model;
    std::map<char, PaletteEntry> _palette;
    // One palette character per cell, in the order of ModelDefinition::CellIndex.
    std::vector<char> _cells;
    int _firstLayer = 0, _lastLayer = -1;
    // Above 0 while inside a layer; the row due next is z = SizeZ - _rowsLeft.
    int _rowsLeft = 0;
};

}  // namespace

// Leaves `color` untouched unless the whole text parses.
bool ParseModelColor(std::string_view text, std::uint32_t& color) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    // Six digits carry no alpha, so it is added as opaque: "#c03028" becomes 0xC03028FF.
    color = text.size() == 7 ? (value << 8) | 0xFFu : value;
    return true;
}

ModelDefinition ParseModelText(std::string_view text, const std::string& where) {
    return ModelTextReader(where).Read(text);
}

ModelDefinition LoadModelFile(const std::filesystem::path& file) {
    // Binary mode passes line ends through unchanged; Read strips the '\r' of Windows files
    // itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CatalogueError(file.string() + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseModelText(text.str(), file.string());
}

}  // namespace Brickvale
