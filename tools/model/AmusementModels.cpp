// The fairground: carousel, circus tent and ferris wheel.
#include <cmath>

#include "tools/model/GeneratedModels.h"

namespace Brickvale::ModelTool {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr char kMark = '*';  // painted over before the model is written

GeneratedModel Carousel() {
    ModelGrid g(19, 16, 19);
    const double c = 9.5;
    g.Disc(c, c, 9.3, 0, 0, 'S');
    g.Disc(c, c, 8.6, 1, 1, 'P');
    g.Ring(c, c, 8.6, 1.0, 1, 1, 'X');  // gilded edge of the platform
    g.Disc(c, c, 1.6, 1, 9, 'Y');       // the centre column
    g.Ring(c, c, 1.6, 1.0, 4, 6, 'G');  // its mirrors
    // Poles round the edge, each carrying a horse.
    const char horses[] = {'W', 'K', 'T', 'W', 'O', 'K', 'T', 'W'};
    for (int i = 0; i < 8; ++i) {
        const double a = 2.0 * kPi * (i + 0.5) / 8.0;
        const int px = static_cast<int>(std::floor(c + 6.5 * std::cos(a)));
        const int pz = static_cast<int>(std::floor(c + 6.5 * std::sin(a)));
        g.Fill(px, 2, pz, px, 8, pz, 'X');
        // The horse runs round the circle: body along the tangent, head raised.
        const double tx = -std::sin(a), tz = std::cos(a);
        const char h = horses[i];
        for (int k = -1; k <= 1; ++k) {
            g.Set(static_cast<int>(std::floor(px + 0.5 + tx * k)), 4, static_cast<int>(std::floor(pz + 0.5 + tz * k)), h);
        }
        g.Set(static_cast<int>(std::floor(px + 0.5 + tx * 1.6)), 5, static_cast<int>(std::floor(pz + 0.5 + tz * 1.6)), h);
        g.Set(px, 4, pz, 'R');  // the saddle on the pole
        g.Set(static_cast<int>(std::floor(px + 0.5 - tx * 1.0)), 3, static_cast<int>(std::floor(pz + 0.5 - tz * 1.0)), h);
        g.Set(static_cast<int>(std::floor(px + 0.5 + tx * 1.0)), 3, static_cast<int>(std::floor(pz + 0.5 + tz * 1.0)), h);
    }
    // A striped tent roof with a scalloped rim and a flag.
    g.Ring(c, c, 9.3, 1.0, 9, 9, 'X');
    g.Cone(c, c, 9.3, 10, 5, kMark, true);
    g.PaintSlices(c, c, 10, 14, kMark, 16, 'R', 'W');
    g.Ring(c, c, 9.3, 1.0, 8, 8, kMark);
    g.PaintSlices(c, c, 8, 8, kMark, 32, 'R', '.');
    g.Fill(9, 15, 9, 9, 15, 9, 'Y');
    return {"carousel.txt", "旋转木马 (carousel)", g};
}

GeneratedModel CircusTent() {
    ModelGrid g(25, 21, 25);
    const double c = 12.5;
    g.Disc(c, c, 11.4, 0, 0, 's');  // the sawdust ring
    g.Disc(c, c, 4.0, 0, 0, 'd');
    g.Ring(c, c, 11.4, 1.0, 1, 5, kMark);  // walls
    g.PaintSlices(c, c, 1, 5, kMark, 24, 'R', 'Y');
    g.Clear(11, 1, 0, 13, 4, 3);  // the entrance, with curtains tied back
    g.Fill(10, 1, 1, 10, 4, 1, 'V');
    g.Fill(14, 1, 1, 14, 4, 1, 'V');
    g.Ring(c, c, 12.4, 1.0, 6, 6, 'Y');  // the eave
    g.Cone(c, c, 12.0, 7, 11, kMark, true);
    g.PaintSlices(c, c, 7, 17, kMark, 16, 'R', 'W');
    g.Fill(12, 1, 12, 12, 19, 12, 'T');  // the king pole and its pennant
    g.Fill(13, 18, 12, 14, 19, 12, 'U');
    for (int i = 0; i < 8; ++i) {  // guy ropes' pegs
        const double a = 2.0 * kPi * i / 8.0;
        g.Set(static_cast<int>(std::floor(c + 12.2 * std::cos(a))), 0, static_cast<int>(std::floor(c + 12.2 * std::sin(a))), 'L');
    }
    return {"circus_tent.txt", "马戏团帐篷 (circus tent)", g};
}

GeneratedModel FerrisWheel() {
    ModelGrid g(37, 40, 11);
    const double cx = 18.5, cy = 21.5;
    const double radius = 16.0;
    g.Fill(0, 0, 0, 36, 0, 10, 'C');  // the plaza
    g.Fill(2, 1, 1, 34, 1, 9, 'S');
    // Two rims, each a ring two cells thick in the x-y plane.
    for (int z : {2, 3, 7, 8}) {
        for (int y = 0; y < g.SizeY(); ++y)
            for (int x = 0; x < g.SizeX(); ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d <= radius && d > radius - 1.6) g.Set(x, y, z, (static_cast<int>(std::atan2(y + 0.5 - cy, x + 0.5 - cx) / kPi * 8 + 16)) % 2 ? 'W' : 'R');
            }
    }
    const int spokes = 16;
    for (int i = 0; i < spokes; ++i) {
        const double a = 2.0 * kPi * i / spokes;
        const double ex = cx + (radius - 1.0) * std::cos(a), ey = cy + (radius - 1.0) * std::sin(a);
        for (double z : {2.5, 8.5}) g.Line(cx, cy, z, ex, ey, z, 'W');
        if (i % 2 == 0) g.Line(ex, ey, 3.5, ex, ey, 7.5, 'K');  // a cross bar between the rims
    }
    g.Fill(17, 20, 1, 19, 22, 9, 'K');  // the hub and its axle
    g.Fill(18, 21, 0, 18, 21, 10, 'X');
    // Legs: an A-frame on each side from the plaza to the axle.
    for (int z : {0, 10}) {
        g.Line(6.5, 1.5, z + 0.5, 17.5, 21.5, z + 0.5, 'S');
        g.Line(7.5, 1.5, z + 0.5, 18.5, 21.5, z + 0.5, 'S');
        g.Line(30.5, 1.5, z + 0.5, 19.5, 21.5, z + 0.5, 'S');
        g.Line(29.5, 1.5, z + 0.5, 18.5, 21.5, z + 0.5, 'S');
    }
    // Cabins hang from every other spoke's end, each in its own colour.
    const char colours[] = {'U', 'Y', 'E', 'O', 'V', 'R', 'U', 'Y'};
    for (int i = 0; i < 8; ++i) {
        const double a = 2.0 * kPi * (i + 0.25) / 8.0;
        const int hx = static_cast<int>(std::floor(cx + radius * std::cos(a)));
        const int hy = static_cast<int>(std::floor(cy + radius * std::sin(a)));
        const char col = colours[i];
        g.Fill(hx, hy - 1, 4, hx, hy, 6, 'K');        // the hanger
        g.Fill(hx - 1, hy - 4, 4, hx + 1, hy - 2, 6, col);
        g.Fill(hx - 1, hy - 3, 4, hx + 1, hy - 3, 6, 'G');  // a band of windows
        g.Set(hx, hy - 3, 5, col);
        g.Fill(hx - 1, hy - 1, 4, hx + 1, hy - 1, 6, col);   // the roof
    }
    // The ticket booth in front.
    g.Fill(1, 1, 0, 4, 3, 2, 'W');
    g.Fill(2, 2, 0, 3, 2, 0, 'G');
    g.Fill(1, 4, 0, 4, 4, 2, 'R');
    return {"ferris_wheel.txt", "摩天轮 (ferris wheel)", g};
}

}  // namespace

std::vector<GeneratedModel> AmusementModels() { return {Carousel(), CircusTent(), FerrisWheel()}; }

}  // namespace Brickvale::ModelTool
