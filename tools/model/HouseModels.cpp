// The city's houses: a hut of a couple of hundred voxels up to a block of flats.
#include "tools/model/GeneratedModels.h"

namespace Brickvale::ModelTool {
namespace {

struct WallStyle {
    char Wall;
    char Corner;
    char Window;
};

// Walls round x0..x1, z0..z1 on layers y0..y1 with corner posts, and a
// window every `spacing` cells on layer y0 + windowRow of each side.
void WalledStorey(ModelGrid& g, int x0, int z0, int x1, int z1, int y0, int y1, WallStyle s, int windowRow, int spacing) {
    g.Walls(x0, y0, z0, x1, y1, z1, s.Wall);
    for (int x : {x0, x1})
        for (int z : {z0, z1}) g.Fill(x, y0, z, x, y1, z, s.Corner);
    const int wy = y0 + windowRow;
    for (int x = x0 + 2; x <= x1 - 2; x += spacing) {
        g.Set(x, wy, z0, s.Window);
        g.Set(x, wy, z1, s.Window);
    }
    for (int z = z0 + 2; z <= z1 - 2; z += spacing) {
        g.Set(x0, wy, z, s.Window);
        g.Set(x1, wy, z, s.Window);
    }
}

void Door(ModelGrid& g, int x, int y, int z, int width = 1) { g.Clear(x, y, z, x + width - 1, y + 1, z); }

GeneratedModel Hut() {
    ModelGrid g(9, 8, 8);
    g.Fill(1, 0, 1, 7, 0, 6, 'C');
    WalledStorey(g, 1, 1, 7, 6, 1, 3, {'P', 'L', 'G'}, 1, 3);
    Door(g, 4, 1, 1);
    g.Clear(4, 2, 1, 4, 2, 1);
    g.GableRoofAlongX(0, 8, 0, 7, 4, 'T');
    g.GableAtX(1, 0, 7, 4, 'P');
    g.GableAtX(7, 0, 7, 4, 'P');
    g.Set(2, 1, 0, 'F');  // a bush by the door
    return {"hut.txt", "木屋 (wooden hut)", g};
}

GeneratedModel BrickHouse() {
    ModelGrid g(11, 13, 10);
    g.Fill(1, 0, 1, 9, 0, 8, 'S');
    WalledStorey(g, 1, 1, 9, 8, 1, 3, {'B', 'S', 'G'}, 1, 2);
    g.Fill(1, 4, 1, 9, 4, 8, 'P');  // the upper floor shows as a band
    g.Walls(1, 4, 1, 9, 4, 8, 'W');
    WalledStorey(g, 1, 1, 9, 8, 5, 7, {'B', 'S', 'G'}, 1, 2);
    Door(g, 5, 1, 1);
    g.Set(5, 3, 1, 'W');  // the lintel
    g.Set(4, 0, 0, 'S');  // the doorstep
    g.Set(5, 0, 0, 'S');
    g.Set(6, 0, 0, 'S');
    g.GableRoofAlongX(0, 10, 0, 9, 8, 'M');
    g.GableAtX(1, 0, 9, 8, 'B');
    g.GableAtX(9, 0, 9, 8, 'B');
    g.Fill(7, 9, 6, 8, 12, 7, 'B');  // the chimney
    return {"brick_house.txt", "砖房 (brick house)", g};
}

GeneratedModel Bakery() {
    ModelGrid g(11, 12, 10);
    g.Fill(1, 0, 1, 9, 0, 8, 'w');
    WalledStorey(g, 1, 1, 9, 8, 1, 4, {'W', 'T', 'G'}, 2, 2);
    g.Fill(1, 1, 1, 9, 1, 1, 'B');   // brick plinth at the front
    g.Fill(2, 2, 1, 3, 3, 1, 'G');   // shop windows either side of the door
    g.Fill(7, 2, 1, 8, 3, 1, 'G');
    Door(g, 5, 1, 1);
    g.Fill(1, 4, 1, 9, 4, 1, 'T');   // timber beam
    for (int x = 1; x <= 9; ++x) g.Set(x, 4, 0, x % 2 ? 'R' : 'W');  // the striped awning
    g.Fill(4, 5, 0, 6, 5, 0, 'Y');   // a loaf on the sign
    g.GableRoofAlongX(0, 10, 0, 9, 5, 'O');
    g.GableAtX(1, 0, 9, 5, 'W');
    g.GableAtX(9, 0, 9, 5, 'W');
    g.Fill(2, 6, 6, 3, 11, 7, 'C');  // the oven's chimney
    g.Set(2, 11, 6, 'K');
    return {"bakery.txt", "面包店 (bakery)", g};
}

GeneratedModel Barn() {
    ModelGrid g(13, 15, 16);
    g.Fill(1, 0, 1, 11, 0, 14, 'P');
    WalledStorey(g, 1, 1, 11, 14, 1, 6, {'R', 'W', 'G'}, 3, 3);
    // The big doors: white frame with a cross.
    g.Clear(4, 1, 1, 8, 5, 1);
    g.Walls(4, 1, 1, 8, 5, 1, 'W');
    g.Line(4.5, 1.5, 1.5, 8.5, 5.5, 1.5, 'W');
    g.Line(8.5, 1.5, 1.5, 4.5, 5.5, 1.5, 'W');
    g.Fill(5, 2, 1, 7, 4, 1, 'R');
    g.Line(5.5, 2.5, 1.5, 7.5, 4.5, 1.5, 'W');
    g.Line(7.5, 2.5, 1.5, 5.5, 4.5, 1.5, 'W');
    // A gambrel roof: steep sides, then a shallow top.
    for (int k = 0; k < 3; ++k) {
        g.Fill(k, 7 + k, 0, k, 7 + k, 15, 'K');
        g.Fill(12 - k, 7 + k, 0, 12 - k, 7 + k, 15, 'K');
    }
    for (int k = 0; k < 4; ++k) g.Fill(3 + k, 10 + k / 2, 0, 9 - k, 10 + k / 2, 15, 'K');
    // Close the gables under the roof's outline.
    for (int z : {1, 14}) {
        for (int x = 1; x <= 11; ++x) {
            int top = 0;
            for (int y = 14; y >= 7; --y)
                if (g.Get(x, y, 0) == 'K') {
                    top = y;
                    break;
                }
            if (top > 7) g.Fill(x, 7, z, x, top - 1, z, 'R');
        }
    }
    g.Fill(5, 7, 1, 7, 8, 1, 'W');  // the hay loft door
    g.Set(6, 7, 1, 'R');
    g.Fill(0, 1, 0, 1, 2, 0, 'Y');  // hay bales
    g.Set(11, 1, 0, 'Y');
    return {"barn.txt", "谷仓 (barn)", g};
}

GeneratedModel School() {
    ModelGrid g(23, 20, 12);
    g.Fill(1, 0, 1, 21, 0, 10, 'S');
    WalledStorey(g, 1, 1, 21, 10, 1, 4, {'A', 'B', 'G'}, 2, 2);
    g.Fill(1, 5, 1, 21, 5, 10, 'P');
    g.Walls(1, 5, 1, 21, 5, 10, 'W');
    WalledStorey(g, 1, 1, 21, 10, 6, 9, {'A', 'B', 'G'}, 2, 2);
    for (int x = 2; x <= 20; x += 2) g.Set(x, 7, 1, 'G');  // tall windows upstairs
    g.Fill(1, 10, 1, 21, 10, 10, 'H');  // flat roof with a parapet
    g.Walls(1, 11, 1, 21, 11, 10, 'W');
    // The entrance: steps up to a double door under a porch.
    g.Clear(10, 1, 1, 12, 3, 1);
    g.Fill(9, 0, 0, 13, 0, 0, 'S');
    g.Fill(9, 4, 0, 13, 4, 0, 'W');
    g.Set(9, 1, 0, 'W');
    g.Set(13, 1, 0, 'W');
    g.Fill(9, 2, 0, 9, 3, 0, 'W');
    g.Fill(13, 2, 0, 13, 3, 0, 'W');
    // The clock turret over the door.
    g.Walls(9, 11, 3, 13, 15, 7, 'B');
    g.Fill(10, 12, 3, 12, 14, 3, 'W');  // the dial
    g.Set(11, 13, 3, 'K');
    g.Set(11, 14, 3, 'K');
    g.Set(12, 13, 3, 'K');
    g.HipRoof(8, 14, 2, 8, 16, 'M');
    // The flag pole at the corner.
    g.Fill(20, 11, 9, 20, 19, 9, 'K');
    g.Fill(21, 17, 9, 22, 19, 9, 'R');
    return {"school.txt", "学校 (school)", g};
}

GeneratedModel Apartment() {
    ModelGrid g(15, 34, 13);
    const int storeys = 7;
    g.Fill(1, 0, 1, 13, 0, 11, 'S');
    for (int s = 0; s < storeys; ++s) {
        const int y0 = 1 + s * 4;
        WalledStorey(g, 1, 1, 13, 11, y0, y0 + 2, {'Q', 'W', 'G'}, 1, 2);
        for (int x = 2; x <= 12; x += 2) g.Set(x, y0 + 2, 1, 'G');  // taller front windows
        g.Fill(1, y0 + 3, 1, 13, y0 + 3, 11, 'H');  // the floor above
        g.Walls(1, y0 + 3, 1, 13, y0 + 3, 11, 'W');
        if (s > 0) {  // balconies on the front
            for (int x0 : {2, 9}) {
                g.Fill(x0, y0 - 1, 0, x0 + 3, y0 - 1, 0, 'H');
                g.Fill(x0, y0, 0, x0 + 3, y0, 0, 'G');
            }
        }
    }
    g.Clear(6, 1, 1, 8, 2, 1);   // the entrance
    g.Fill(5, 3, 0, 9, 3, 0, 'U');  // its canopy
    g.Walls(1, 29, 1, 13, 29, 11, 'W');  // parapet and a water tank on the roof
    g.Ring(10.5, 8.5, 1.6, 1.0, 30, 32, 'P');
    g.Disc(10.5, 8.5, 1.6, 33, 33, 'T');
    g.Fill(3, 29, 8, 5, 31, 9, 'Q');  // the stair house
    return {"apartment.txt", "公寓楼 (apartment block)", g};
}

}  // namespace

std::vector<GeneratedModel> HouseModels() { return {Hut(), BrickHouse(), Bakery(), Barn(), School(), Apartment()}; }

}  // namespace Brickvale::ModelTool
