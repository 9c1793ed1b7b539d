#pragma once
#include <string>
#include <vector>

namespace Brickvale::ModelTool {

// A box of cells being drawn into, one palette symbol per cell ('.' empty),
// with the shapes buildings are made of. Every coordinate outside the box
// is ignored, so shapes may run over its edge.
class ModelGrid {
public:
    ModelGrid(int sizeX, int sizeY, int sizeZ);

    int SizeX() const { return _sx; }
    int SizeY() const { return _sy; }
    int SizeZ() const { return _sz; }
    char Get(int x, int y, int z) const;
    void Set(int x, int y, int z, char c);
    int Count() const;  // filled cells

    // Inclusive boxes.
    void Fill(int x0, int y0, int z0, int x1, int y1, int z1, char c);
    void Clear(int x0, int y0, int z0, int x1, int y1, int z1) { Fill(x0, y0, z0, x1, y1, z1, '.'); }
    // The ring of the box's outer cells on each layer from y0 to y1.
    void Walls(int x0, int y0, int z0, int x1, int y1, int z1, char c);
    // Replaces the cells of the box that hold `from`.
    void Replace(int x0, int y0, int z0, int x1, int y1, int z1, char from, char to);

    // Columns round (cx, cz) on layers y0..y1: the disc of `radius`, or only
    // its rim `thickness` cells wide.
    void Disc(double cx, double cz, double radius, int y0, int y1, char c);
    void Ring(double cx, double cz, double radius, double thickness, int y0, int y1, char c);
    // A cone of discs narrowing from `radius` at y0 to nothing above y0 + height.
    void Cone(double cx, double cz, double radius, int y0, int height, char c, bool hollow);
    // A ball.
    void Ball(double cx, double cy, double cz, double radius, char c);

    // A roof over x0..x1 and z0..z1 from layer y up, each layer stepping one
    // cell in: the ridge runs along x (slopes face -z and +z) or along z.
    void GableRoofAlongX(int x0, int x1, int z0, int z1, int y, char roof);
    void GableRoofAlongZ(int x0, int x1, int z0, int z1, int y, char roof);
    // The triangle that closes such a roof: in the plane x (under a roof
    // along x spanning z0..z1) or in the plane z.
    void GableAtX(int x, int z0, int z1, int y, char c);
    void GableAtZ(int z, int x0, int x1, int y, char c);
    // A roof stepping in from all four sides until it closes.
    void HipRoof(int x0, int x1, int z0, int z1, int y, char roof);

    // Repaints the cells holding `from` on layers y0..y1 in `count` slices
    // round (cx, cz), alternately `a` and `b`: stripes on a tent or a roof.
    void PaintSlices(double cx, double cz, int y0, int y1, char from, int count, char a, char b);

    // A line of cells from a to b (both included), at least one per step.
    void Line(double x0, double y0, double z0, double x1, double y1, double z1, char c);

private:
    bool Inside(int x, int y, int z) const { return x >= 0 && y >= 0 && z >= 0 && x < _sx && y < _sy && z < _sz; }
    int _sx, _sy, _sz;
    std::vector<char> _cells;  // x + sx * (z + sz * y)
};

struct PaletteSymbol {
    char Symbol;
    const char* Block;
    const char* Color;  // "" for the block's own colour
};

// The symbols every generated model shares, so a letter reads the same in
// every file.
const std::vector<PaletteSymbol>& SharedPalette();

// The model file text of a grid: a comment, size, the used block lines and
// the layers, with runs of equal layers written once as "layers A-B".
std::string ToModelText(const ModelGrid& grid, const std::string& title);

}  // namespace Brickvale::ModelTool
