// Landmarks: towers of a few hundred voxels up to a castle of several thousand.
#include <cmath>

#include "tools/model/GeneratedModels.h"

namespace Brickvale::ModelTool {
namespace {

// Merlons on every other cell of the ring x0..x1, z0..z1 at layer y.
void Battlements(ModelGrid& g, int x0, int z0, int x1, int z1, int y, char c) {
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            const bool rim = x == x0 || x == x1 || z == z0 || z == z1;
            if (rim && (x + z) % 2 == 0) g.Set(x, y, z, c);
        }
}

GeneratedModel Watchtower() {
    ModelGrid g(7, 16, 7);
    g.Fill(1, 0, 1, 5, 0, 5, 'C');
    g.Walls(1, 1, 1, 5, 11, 5, 'S');
    for (int y : {4, 8}) {  // arrow slits
        g.Set(3, y, 1, '.');
        g.Set(3, y, 5, '.');
        g.Set(1, y, 3, '.');
        g.Set(5, y, 3, '.');
    }
    g.Clear(3, 1, 1, 3, 2, 1);  // the door
    g.Fill(0, 12, 0, 6, 12, 6, 'P');  // the lookout, wider than the shaft
    g.Walls(0, 12, 0, 6, 12, 6, 'C');
    g.Walls(0, 13, 0, 6, 13, 6, 'C');
    Battlements(g, 0, 0, 6, 6, 14, 'C');
    g.Fill(3, 13, 3, 3, 15, 3, 'T');  // a flag on the roof
    g.Set(3, 15, 2, 'R');
    return {"watchtower.txt", "石头瞭望塔 (stone watchtower)", g};
}

GeneratedModel Windmill() {
    ModelGrid g(21, 26, 12);
    const double cx = 10.5, cz = 7.5;
    g.Disc(cx, cz, 4.5, 0, 0, 'C');
    for (int y = 1; y <= 13; ++y) {  // a tapering tower
        const double r = 4.3 - 1.2 * (y - 1) / 12.0;
        g.Ring(cx, cz, r, 1.2, y, y, y <= 3 ? 'C' : 'W');
    }
    g.Clear(10, 1, 3, 10, 2, 4);  // the door and windows
    for (int y : {6, 10}) {
        g.Set(10, y, 4, 'G');
        g.Set(10, y, 11, 'G');
    }
    g.Ring(cx, cz, 5.0, 1.0, 4, 4, 'P');  // the stage round the tower
    g.Cone(cx, cz, 3.8, 14, 5, 'T', false);  // the cap
    g.Fill(10, 15, 2, 10, 15, 3, 'L');  // the shaft to the sails
    // Four sails in front: a lattice of white cloth on wooden arms.
    const double hx = 10.5, hy = 15.5;
    for (int i = 0; i < 4; ++i) {
        const double a = 0.35 + i * 3.14159265 / 2.0;
        const double dx = std::cos(a), dy = std::sin(a);
        g.Line(hx, hy, 1.5, hx + dx * 9.5, hy + dy * 9.5, 1.5, 'L');
        for (double t = 2.0; t <= 9.0; t += 0.5) {
            for (double w = 0.7; w <= 2.4; w += 0.5) {
                g.Set(static_cast<int>(std::floor(hx + dx * t - dy * w)), static_cast<int>(std::floor(hy + dy * t + dx * w)), 1, 'W');
            }
        }
    }
    g.Set(10, 15, 1, 'K');  // the hub
    return {"windmill.txt", "风车 (windmill)", g};
}

GeneratedModel Lighthouse() {
    ModelGrid g(15, 34, 15);
    const double c = 7.5;
    g.Disc(c, c, 7.4, 0, 1, 'S');  // the rock it stands on
    g.Disc(c, c, 6.0, 2, 2, 'C');
    for (int y = 3; y <= 24; ++y) {
        const double r = 4.6 - 1.2 * (y - 3) / 21.0;
        g.Ring(c, c, r, 1.3, y, y, ((y - 3) / 4) % 2 ? 'W' : 'R');
    }
    g.Clear(7, 3, 3, 7, 4, 3);  // the door
    for (int y : {9, 15, 21}) {
        g.Set(7, y, 4, 'G');
        g.Set(7, y, 10, 'G');
    }
    g.Disc(c, c, 5.0, 25, 25, 'K');  // the gallery with its railing
    g.Ring(c, c, 5.0, 1.0, 26, 26, 'K');
    g.Ring(c, c, 3.0, 1.0, 26, 28, 'G');  // the lantern room round its light
    g.Disc(c, c, 1.5, 26, 28, 'Y');
    g.Disc(c, c, 3.2, 29, 29, 'R');
    g.Cone(c, c, 2.6, 30, 3, 'R', false);
    g.Set(7, 33, 7, 'K');
    return {"lighthouse.txt", "灯塔 (lighthouse)", g};
}

GeneratedModel Pyramid() {
    const int n = 37;
    ModelGrid g(n, 19, n);
    g.Fill(0, 0, 0, n - 1, 0, n - 1, 'A');
    for (int k = 1; k <= n / 2; ++k) g.Walls(k, k, k, n - 1 - k, k, n - 1 - k, 'A');
    g.Set(n / 2, n / 2, n / 2, 'X');  // the golden capstone
    g.Fill(n / 2 - 1, n / 2 - 1, n / 2 - 1, n / 2 + 1, n / 2 - 1, n / 2 + 1, 'X');
    // The entrance in the front face, framed in gold, and a path of sand.
    for (int k = 1; k <= 4; ++k) g.Clear(17, k, k, 19, k, k);
    g.Fill(16, 5, 4, 20, 5, 4, 'X');
    g.Fill(16, 1, 0, 16, 4, 0, 'A');
    g.Fill(20, 1, 0, 20, 4, 0, 'A');
    g.Fill(16, 5, 0, 20, 5, 0, 'X');
    g.Fill(17, 0, 0, 19, 0, 4, 's');
    return {"pyramid.txt", "金字塔 (pyramid)", g};
}

GeneratedModel Temple() {
    ModelGrid g(29, 24, 24);
    // A stone terrace with steps up the front.
    g.Fill(1, 0, 4, 27, 0, 23, 'S');
    g.Walls(1, 1, 4, 27, 2, 23, 'S');
    g.Fill(2, 2, 5, 26, 2, 22, 'S');
    g.Walls(1, 3, 4, 27, 3, 23, 'W');  // a white balustrade
    g.Clear(11, 3, 4, 17, 3, 4);
    for (int k = 0; k < 3; ++k) g.Fill(11, k, 3 - k, 17, k, 3 - k, 'S');
    g.Fill(11, 0, 0, 17, 0, 0, 'S');
    // The hall: red columns, red walls with lattice windows.
    g.Fill(5, 3, 8, 23, 3, 20, 'P');
    g.Walls(6, 4, 10, 22, 9, 19, 'R');
    for (int x = 5; x <= 23; x += 3) {
        g.Fill(x, 4, 8, x, 9, 8, 'M');  // the front colonnade
    }
    for (int x = 8; x <= 20; x += 3) {
        g.Fill(x, 5, 10, x + 1, 7, 10, 'T');
        g.Fill(x, 5, 19, x + 1, 7, 19, 'T');
    }
    g.Clear(13, 4, 10, 15, 7, 10);  // the great door
    g.Fill(13, 8, 10, 15, 8, 10, 'X');  // the name board over it
    // The lower eave: a wide flat ring with turned-up corners.
    g.Walls(3, 10, 6, 25, 10, 21, 'Y');
    g.Walls(4, 10, 7, 24, 10, 20, 'Y');
    g.Fill(5, 10, 8, 23, 10, 19, 'R');
    for (int x : {2, 26})
        for (int z : {5, 22}) g.Set(x, 11, z, 'Y');
    // The upper storey and its hipped roof of yellow glaze with a golden ridge.
    g.Walls(8, 11, 11, 20, 13, 18, 'R');
    for (int x = 10; x <= 18; x += 2) g.Set(x, 12, 11, 'T');
    g.HipRoof(5, 23, 8, 21, 14, 'Y');
    for (int x : {4, 24})
        for (int z : {7, 22}) g.Set(x, 15, z, 'Y');
    g.Fill(11, 20, 14, 17, 20, 15, 'O');
    g.Set(10, 21, 14, 'X');
    g.Set(18, 21, 14, 'X');
    g.Set(10, 21, 15, 'X');
    g.Set(18, 21, 15, 'X');
    // Incense burner and two lanterns in front.
    g.Fill(14, 4, 5, 14, 5, 5, 'K');
    for (int x : {6, 22}) {
        g.Set(x, 4, 5, 'S');
        g.Set(x, 5, 5, 'R');
        g.Set(x, 6, 5, 'Y');
    }
    return {"temple.txt", "寺庙 (temple)", g};
}

// A round corner tower with a pointed roof.
void CastleTower(ModelGrid& g, double cx, double cz, int height) {
    g.Ring(cx, cz, 4.0, 1.5, 1, height, 'S');
    g.Disc(cx, cz, 3.0, 1, 1, 'w');
    for (int y = 4; y < height; y += 4) {
        g.Set(static_cast<int>(cx), y, static_cast<int>(cz - 3.6), '.');
        g.Set(static_cast<int>(cx), y, static_cast<int>(cz + 3.4), '.');
    }
    g.Ring(cx, cz, 4.4, 1.0, height + 1, height + 1, 'S');
    g.Cone(cx, cz, 4.4, height + 2, 7, 'U', true);
    g.Set(static_cast<int>(cx), height + 9, static_cast<int>(cz), 'Y');
}

GeneratedModel Castle() {
    ModelGrid g(35, 30, 35);
    g.Fill(2, 0, 2, 32, 0, 32, 'w');  // the courtyard
    // The curtain wall, two cells thick, with a walk and battlements.
    g.Walls(2, 1, 2, 32, 8, 32, 'C');
    g.Walls(3, 1, 3, 31, 8, 31, 'C');
    Battlements(g, 2, 2, 32, 32, 9, 'C');
    // The gatehouse: an arch with a portcullis, and banners.
    g.Clear(15, 1, 2, 19, 5, 3);
    g.Clear(16, 6, 2, 18, 6, 3);
    g.Fill(15, 1, 1, 19, 1, 1, 'w');
    for (int x = 15; x <= 19; x += 2) g.Fill(x, 3, 2, x, 5, 2, 'K');
    g.Fill(15, 5, 2, 19, 5, 2, 'K');
    g.Fill(12, 4, 1, 13, 8, 1, 'R');
    g.Fill(21, 4, 1, 22, 8, 1, 'R');
    g.Set(12, 6, 1, 'Y');
    g.Set(22, 6, 1, 'Y');
    for (double c : {4.5, 30.5})
        for (double d : {4.5, 30.5}) CastleTower(g, c, d, 13);
    // The keep at the back of the courtyard.
    g.Walls(11, 1, 17, 23, 18, 29, 'S');
    for (int y : {1, 6, 12}) g.Fill(12, y, 18, 22, y, 28, 'P');
    for (int y : {8, 14}) {
        for (int x = 13; x <= 21; x += 4) g.Set(x, y, 17, 'G');
        for (int z = 19; z <= 27; z += 4) {
            g.Set(11, y, z, 'G');
            g.Set(23, y, z, 'G');
        }
    }
    g.Clear(16, 1, 17, 18, 3, 17);
    g.Fill(16, 4, 17, 18, 4, 17, 'X');
    Battlements(g, 11, 17, 23, 29, 19, 'S');
    g.Fill(17, 19, 23, 17, 26, 23, 'T');  // the flag on the keep
    g.Fill(18, 24, 23, 20, 26, 23, 'R');
    g.Set(19, 25, 23, 'Y');
    // A well and a cart in the yard.
    g.Walls(7, 1, 12, 9, 1, 14, 'C');
    g.Set(8, 1, 13, 'U');
    g.Fill(25, 1, 10, 27, 1, 12, 'P');
    return {"castle.txt", "城堡 (castle)", g};
}

// A clock face in the plane z (facing -z when `front`), centred at (cx, cy).
void ClockFaceZ(ModelGrid& g, int z, double cx, double cy, int hourTick) {
    for (int y = 0; y < g.SizeY(); ++y)
        for (int x = 0; x < g.SizeX(); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= 3.6) g.Set(x, y, z, d > 2.8 ? 'X' : 'W');
        }
    const int x0 = static_cast<int>(cx), y0 = static_cast<int>(cy);
    g.Set(x0, y0, z, 'K');
    g.Set(x0, y0 + 1, z, 'K');  // the minute hand at twelve
    g.Set(x0, y0 + 2, z, 'K');
    g.Set(x0 + hourTick, y0, z, 'K');  // the hour hand
}

void ClockFaceX(ModelGrid& g, int x, double cz, double cy, int hourTick) {
    for (int y = 0; y < g.SizeY(); ++y)
        for (int z = 0; z < g.SizeZ(); ++z) {
            const double d = std::hypot(z + 0.5 - cz, y + 0.5 - cy);
            if (d <= 3.6) g.Set(x, y, z, d > 2.8 ? 'X' : 'W');
        }
    const int z0 = static_cast<int>(cz), y0 = static_cast<int>(cy);
    g.Set(x, y0, z0, 'K');
    g.Set(x, y0 + 1, z0, 'K');
    g.Set(x, y0 + 2, z0, 'K');
    g.Set(x, y0, z0 + hourTick, 'K');
}

GeneratedModel ClockTower() {
    ModelGrid g(15, 70, 15);
    g.Fill(0, 0, 0, 14, 2, 14, 'S');  // the plinth
    g.Clear(1, 1, 1, 13, 2, 13);
    g.Fill(1, 2, 1, 13, 2, 13, 'S');
    // The shaft: brick between stone corners, a window on each side of every storey.
    g.Walls(1, 3, 1, 13, 38, 13, 'B');
    for (int x : {1, 13})
        for (int z : {1, 13}) g.Fill(x, 3, z, x, 38, z, 'S');
    for (int y = 10; y <= 38; y += 7) g.Walls(1, y, 1, 13, y, 13, 'S');
    for (int y = 6; y <= 30; y += 7) {
        g.Fill(7, y, 1, 7, y + 2, 1, 'G');
        g.Fill(7, y, 13, 7, y + 2, 13, 'G');
        g.Fill(1, y, 7, 1, y + 2, 7, 'G');
        g.Fill(13, y, 7, 13, y + 2, 7, 'G');
    }
    g.Clear(6, 3, 1, 8, 5, 1);  // the door
    g.Fill(6, 6, 0, 8, 6, 0, 'S');
    for (int y = 3; y <= 38; y += 7) g.Fill(2, y, 2, 12, y, 12, 'P');
    // Four clock faces standing out from the shaft.
    g.Fill(0, 39, 0, 14, 39, 14, 'S');
    g.Walls(0, 40, 0, 14, 47, 14, 'S');
    ClockFaceZ(g, 0, 7.5, 43.5, 2);
    ClockFaceZ(g, 14, 7.5, 43.5, -2);
    ClockFaceX(g, 0, 7.5, 43.5, 2);
    ClockFaceX(g, 14, 7.5, 43.5, -2);
    // The belfry: open arches with the bell inside.
    g.Fill(1, 48, 1, 13, 48, 13, 'S');
    for (int x : {1, 13})
        for (int z : {1, 13}) g.Fill(x, 49, z, x, 52, z, 'S');
    for (int m : {4, 10}) {
        g.Fill(m, 49, 1, m, 52, 1, 'S');
        g.Fill(m, 49, 13, m, 52, 13, 'S');
        g.Fill(1, 49, m, 1, 52, m, 'S');
        g.Fill(13, 49, m, 13, 52, m, 'S');
    }
    g.Fill(6, 50, 6, 8, 51, 8, 'X');
    g.Set(7, 52, 7, 'X');
    g.Walls(1, 53, 1, 13, 53, 13, 'S');
    // A steep spire: one cell in every two layers.
    for (int k = 0; k <= 12; ++k) g.Walls(1 + k / 2, 54 + k, 1 + k / 2, 13 - k / 2, 54 + k, 13 - k / 2, 'M');
    g.Fill(7, 67, 7, 7, 68, 7, 'K');
    g.Set(7, 69, 7, 'X');
    return {"clock_tower.txt", "大钟楼 (clock tower)", g};
}

}  // namespace

std::vector<GeneratedModel> LandmarkModels() {
    return {Watchtower(), Windmill(), Lighthouse(), Pyramid(), Temple(), Castle(), ClockTower()};
}

std::vector<GeneratedModel> AllGeneratedModels() {
    std::vector<GeneratedModel> all;
    for (auto group : {SmallModels(), HouseModels(), AmusementModels(), LandmarkModels()}) {
        for (GeneratedModel& m : group) all.push_back(std::move(m));
    }
    return all;
}

}  // namespace Brickvale::ModelTool
