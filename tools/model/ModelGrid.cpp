/*
 * Builds voxel models as a box of characters, where '.' is an empty cell, and writes them out as
 * model text. The shape methods all end in Set, which drops cells outside the box, so shapes may
 * overhang it. Later shapes overwrite earlier ones, so the order of calls decides what remains.
 * Round shapes measure from cell centres, and the text form merges equal layers and lists just the
 * palette entries in use.
 */
#include "tools/model/ModelGrid.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Brickvale::ModelTool {

// The sizes must not be negative, as the casts would turn them into huge counts.
ModelGrid::ModelGrid(int sizeX, int sizeY, int sizeZ)
    : _sx(sizeX), _sy(sizeY), _sz(sizeZ),
      _cells(static_cast<std::size_t>(sizeX) * static_cast<std::size_t>(sizeY) * static_cast<std::size_t>(sizeZ), '.') {}

char ModelGrid::Get(int x, int y, int z) const {
    // x runs fastest, then z, then y, so each layer is contiguous: in a grid 7 wide and 7 deep,
    // (3, 2, 1) is cell 3 + 7 * (1 + 7 * 2) = 108.
    return Inside(x, y, z) ? _cells[static_cast<std::size_t>(x + _sx * (z + _sz * y))] : '.';
}

void ModelGrid::Set(int x, int y, int z, char c) {
    if (Inside(x, y, z)) _cells[static_cast<std::size_t>(x + _sx * (z + _sz * y))] = c;
}

int ModelGrid::Count() const {
    return static_cast<int>(std::count_if(_cells.begin(), _cells.end(), [](char c) { return c != '.'; }));
}

// Both corners are included and may come in either order: 1 to 5 covers five cells.
void ModelGrid::Fill(int x0, int y0, int z0, int x1, int y1, int z1, char c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int z = std::min(z0, z1); z <= std::max(z0, z1); ++z)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Set(x, y, z, c);
}

// Four upright sides without floor or lid. With y0 equal to y1 it draws a flat rectangular
// outline, which HipRoof relies on.
void ModelGrid::Walls(int x0, int y0, int z0, int x1, int y1, int z1, char c) {
    Fill(x0, y0, z0, x1, y1, z0, c);
    Fill(x0, y0, z1, x1, y1, z1, c);
    Fill(x0, y0, z0, x0, y1, z1, c);
    Fill(x1, y0, z0, x1, y1, z1, c);
}

void ModelGrid::Replace(int x0, int y0, int z0, int x1, int y1, int z1, char from, char to) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int z = std::min(z0, z1); z <= std::max(z0, z1); ++z)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
                if (Get(x, y, z) == from) Set(x, y, z, to);
}

void ModelGrid::Disc(double cx, double cz, double radius, int y0, int y1, char c) {
    // The thickness exceeds the radius, so the inner limit is -1 and no cell in the middle is left
    // out.
    Ring(cx, cz, radius, radius + 1.0, y0, y1, c);
}

void ModelGrid::Ring(double cx, double cz, double radius, double thickness, int y0, int y1, char c) {
    for (int z = 0; z < _sz; ++z)
        for (int x = 0; x < _sx; ++x) {
            // The 0.5 measures from the middle of the cell, so a centre of 7.5 sits in cell 7 and
            // 7.0 on the edge between 6 and 7. Radius 5 with thickness 1 keeps distances above 4
            // and up to 5.
            const double d = std::hypot(x + 0.5 - cx, z + 0.5 - cz);
            if (d <= radius && d > radius - thickness) Fill(x, y0, z, x, y1, z, c);
        }
}

void ModelGrid::Cone(double cx, double cz, double radius, int y0, int height, char c, bool hollow) {
    for (int k = 0; k < height; ++k) {
        // Radius 3.8 over 5 layers gives 3.8, 3.04, 2.28, 1.52 and 0.76; it never reaches zero.
        const double r = radius * (1.0 - static_cast<double>(k) / height);
        // A circle this small can miss every cell centre, so the tip is set as one cell.
        if (r < 0.5) {
            Set(static_cast<int>(std::floor(cx)), y0 + k, static_cast<int>(std::floor(cz)), c);
            continue;
        }
        if (hollow) {
            Ring(cx, cz, r, 1.5, y0 + k, y0 + k, c);
        } else {
            Disc(cx, cz, r, y0 + k, y0 + k, c);
        }
    }
}

void ModelGrid::Ball(double cx, double cy, double cz, double radius, char c) {
    for (int y = 0; y < _sy; ++y)
        for (int z = 0; z < _sz; ++z)
            for (int x = 0; x < _sx; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, dz = z + 0.5 - cz;
                if (dx * dx + dy * dy + dz * dz <= radius * radius) Set(x, y, z, c);
            }
}

void ModelGrid::GableRoofAlongX(int x0, int x1, int z0, int z1, int y, char roof) {
    // Both slopes climb one layer for each cell inward: z 0 to 4 ends in a single ridge row at 2,
    // z 0 to 5 in a double one at 2 and 3. The two ends stay open.
    for (int k = 0; z0 + k <= z1 - k; ++k) {
        Fill(x0, y + k, z0 + k, x1, y + k, z0 + k, roof);
        Fill(x0, y + k, z1 - k, x1, y + k, z1 - k, roof);
    }
}

void ModelGrid::GableRoofAlongZ(int x0, int x1, int z0, int z1, int y, char roof) {
    for (int k = 0; x0 + k <= x1 - k; ++k) {
        Fill(x0 + k, y + k, z0, x0 + k, y + k, z1, roof);
        Fill(x1 - k, y + k, z0, x1 - k, y + k, z1, roof);
    }
}

void ModelGrid::GableAtX(int x, int z0, int z1, int y, char c) {
    // Fills the triangle strictly between the slopes when given the same z range and y as the
    // roof: for z 0 to 4 that is 1 to 3, then 2.
    for (int k = 0; z0 + k + 1 <= z1 - k - 1; ++k) Fill(x, y + k, z0 + k + 1, x, y + k, z1 - k - 1, c);
}

void ModelGrid::GableAtZ(int z, int x0, int x1, int y, char c) {
    for (int k = 0; x0 + k + 1 <= x1 - k - 1; ++k) Fill(x0 + k + 1, y + k, z, x1 - k - 1, y + k, z, c);
}

void ModelGrid::HipRoof(int x0, int x1, int z0, int z1, int y, char roof) {
    // Stops when the shorter side closes: x 5 to 23 and z 8 to 21 from layer 14 end at layer 20
    // with x 11 to 17 and z 14 to 15.
    for (int k = 0; x0 + k <= x1 - k && z0 + k <= z1 - k; ++k) Walls(x0 + k, y + k, z0 + k, x1 - k, y + k, z1 - k, roof);
}

void ModelGrid::PaintSlices(double cx, double cz, int y0, int y1, char from, int count, char a, char b) {
    constexpr double kTurn = 6.283185307179586;
    for (int y = y0; y <= y1; ++y)
        for (int z = 0; z < _sz; ++z)
            for (int x = 0; x < _sx; ++x) {
                if (Get(x, y, z) != from) continue;
                // The extra turn keeps the angle positive. With 8 slices, 60 degrees gives 9.33,
                // so 9 % 8 = slice 1, painted b. An odd count puts two a slices side by side where
                // the circle closes.
                const double angle = std::atan2(z + 0.5 - cz, x + 0.5 - cx) + kTurn;
                const int slice = static_cast<int>(std::floor(angle / kTurn * count)) % count;
                Set(x, y, z, slice % 2 ? b : a);
            }
}

void ModelGrid::Line(double x0, double y0, double z0, double x1, double y1, double z1, char c) {
    const double length = std::max({std::abs(x1 - x0), std::abs(y1 - y0), std::abs(z1 - z0)});
    // At least two samples per cell along the longest axis leave no gaps there; the minimum of 1
    // avoids dividing by zero when both ends coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(length * 2.0)));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // floor sends -0.5 to -1, outside the grid, where a plain cast would pull it into cell 0.
        Set(static_cast<int>(std::floor(x0 + (x1 - x0) * t)), static_cast<int>(std::floor(y0 + (y1 - y0) * t)),
            static_cast<int>(std::floor(z0 + (z1 - z0) * t)), c);
    }
}

const std::vector<PaletteSymbol>& SharedPalette() {
    // Symbols must be unique, but may share a block and differ in colour, as P and T do with
    // Planks.
    static const std::vector<PaletteSymbol> palette{
        {'S', "Stone", ""},         {'C', "Cobblestone", ""},  {'B', "Bricks", ""},       {'P', "Planks", ""},
        {'L', "Oak Log", ""},       {'l', "Birch Log", ""},    {'D', "Pine Log", ""},     {'G', "Glass", ""},
        {'W', "White Wool", ""},    {'R', "Red Wool", ""},     {'O', "Orange Wool", ""},  {'Y', "Yellow Wool", ""},
        {'E', "Green Wool", ""},    {'U', "Blue Wool", ""},    {'V', "Purple Wool", ""},  {'K', "Black Wool", ""},
        {'A', "Sandstone", ""},     {'s', "Sand", ""},         {'H', "Stone Slab", ""},   {'F', "Oak Leaves", ""},
        {'f', "Pine Leaves", ""},   {'b', "Birch Leaves", ""}, {'g', "Grass", ""},        {'d', "Dirt", ""},
        {'I', "Ice", ""},           {'Q', "Clay", ""},         {'w', "Gravel", ""},
        {'T', "Planks", "#8a5a36"},  // dark stained wood
        {'M', "Red Wool", "#8c2a24"},  // dark red roof tiles
        {'X', "Yellow Wool", "#ffd060"},  // gilding
    };
    return palette;
}

std::string ToModelText(const ModelGrid& grid, const std::string& title) {
    std::set<char> used;
    for (int y = 0; y < grid.SizeY(); ++y)
        for (int z = 0; z < grid.SizeZ(); ++z)
            for (int x = 0; x < grid.SizeX(); ++x)
                if (grid.Get(x, y, z) != '.') used.insert(grid.Get(x, y, z));

    std::string out = "# " + title + "\n# Written by brickvale-model generate: change the generator, not this file.\n";
    out += "size " + std::to_string(grid.SizeX()) + " " + std::to_string(grid.SizeY()) + " " + std::to_string(grid.SizeZ()) + "\n";
    // Goes through the palette rather than the used set, so block lines keep the palette's order.
    // A symbol without an entry gets no block line.
    for (const PaletteSymbol& p : SharedPalette()) {
        if (!used.count(p.Symbol)) continue;
        out += std::string("block ") + p.Symbol + " " + p.Block;
        if (*p.Color) out += std::string(" ") + p.Color;
        out += "\n";
    }
    const auto layerRows = [&](int y) {
        std::string rows;
        for (int z = 0; z < grid.SizeZ(); ++z) {
            for (int x = 0; x < grid.SizeX(); ++x) rows += grid.Get(x, y, z);
            rows += '\n';
        }
        return rows;
    };
    int y = 0;
    // Each run of equal layers is written once: the watchtower's plain shaft becomes "layers
    // 9-11". Empty runs are skipped, and the numbers on the next run keep the gap.
    while (y < grid.SizeY()) {
        const std::string rows = layerRows(y);
        int last = y;
        while (last + 1 < grid.SizeY() && layerRows(last + 1) == rows) ++last;
        const bool blank = rows.find_first_not_of(".\n") == std::string::npos;
        if (!blank) {
            out += last > y ? "layers " + std::to_string(y) + "-" + std::to_string(last) + "\n" : "layer " + std::to_string(y) + "\n";
            out += rows;
        }
        y = last + 1;
    }
    return out;
}

}  // namespace Brickvale::ModelTool
