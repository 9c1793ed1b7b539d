// Small pieces for a garden or a street: a few dozen to a few hundred voxels.
#include <cmath>

#include "tools/model/GeneratedModels.h"

namespace Brickvale::ModelTool {
namespace {

GeneratedModel Well() {
    ModelGrid g(5, 6, 5);
    g.Walls(0, 0, 0, 4, 1, 4, 'C');  // the shaft's rim
    g.Fill(1, 0, 1, 3, 0, 3, 'U');   // water inside
    g.Fill(0, 2, 2, 0, 3, 2, 'L');   // two posts
    g.Fill(4, 2, 2, 4, 3, 2, 'L');
    g.Fill(0, 4, 1, 4, 4, 3, 'T');   // a little roof
    g.Fill(0, 5, 2, 4, 5, 2, 'T');
    g.Set(2, 3, 2, 'P');             // the bucket on its rope
    return {"well.txt", "水井 (well)", g};
}

GeneratedModel LampPost() {
    ModelGrid g(3, 9, 3);
    g.Fill(0, 0, 0, 2, 0, 2, 'S');
    g.Fill(1, 1, 1, 1, 5, 1, 'K');   // the post
    g.Walls(0, 6, 0, 2, 6, 2, 'G');  // the lantern: glass round a light
    g.Set(1, 6, 1, 'Y');
    g.Fill(0, 7, 0, 2, 7, 2, 'K');
    g.Set(1, 8, 1, 'K');
    return {"lamp_post.txt", "路灯 (lamp post)", g};
}

GeneratedModel Tent() {
    ModelGrid g(7, 4, 6);
    // Two cells per layer on each slope, so the canvas closes without gaps.
    for (int k = 0; k < 3; ++k) {
        g.Fill(k, k, 0, k + 1, k, 5, 'E');
        g.Fill(5 - k, k, 0, 6 - k, k, 5, 'E');
    }
    g.Fill(3, 3, 0, 3, 3, 5, 'T');  // the ridge pole
    g.GableAtZ(5, 0, 6, 0, 'E');     // closed at the back, open at the front
    g.Set(3, 0, 5, 'E');
    g.Fill(2, 0, 0, 2, 1, 0, 'Y');   // the door flaps, tied back
    g.Fill(4, 0, 0, 4, 1, 0, 'Y');
    return {"tent.txt", "帐篷 (tent)", g};
}

GeneratedModel Swing() {
    ModelGrid g(9, 7, 5);
    for (int x : {0, 8}) {  // an A-frame at each end
        g.Line(x + 0.5, 0.5, 0.5, x + 0.5, 5.5, 2.5, 'L');
        g.Line(x + 0.5, 0.5, 4.5, x + 0.5, 5.5, 2.5, 'L');
    }
    g.Fill(0, 6, 2, 8, 6, 2, 'L');  // the beam
    for (int x : {2, 5}) {          // two seats on chains
        g.Fill(x, 2, 2, x, 5, 2, 'K');
        g.Fill(x + 1, 2, 2, x + 1, 5, 2, 'K');
        g.Fill(x, 1, 2, x + 1, 1, 2, x == 2 ? 'R' : 'U');
    }
    return {"swing.txt", "秋千 (swing)", g};
}

GeneratedModel Fountain() {
    ModelGrid g(9, 8, 9);
    g.Disc(4.5, 4.5, 4.6, 0, 0, 'S');
    g.Ring(4.5, 4.5, 4.6, 1.2, 1, 1, 'S');  // the basin's rim
    g.Disc(4.5, 4.5, 3.5, 1, 1, 'I');       // its water
    g.Fill(4, 1, 4, 4, 3, 4, 'S');          // the pedestal
    g.Disc(4.5, 4.5, 1.6, 4, 4, 'S');       // the upper bowl
    g.Set(4, 4, 4, 'I');
    g.Fill(4, 5, 4, 4, 7, 4, 'I');          // the jet and its fall
    for (auto [dx, dz] : {std::pair{0, 2}, {0, -2}, {2, 0}, {-2, 0}}) g.Fill(4 + dx, 2, 4 + dz, 4 + dx, 3, 4 + dz, 'I');
    return {"fountain.txt", "花园喷泉 (garden fountain)", g};
}

GeneratedModel Snowman() {
    ModelGrid g(5, 10, 5);
    g.Ball(2.5, 2.0, 2.5, 2.45, 'W');
    g.Ball(2.5, 5.0, 2.5, 1.75, 'W');
    g.Fill(1, 6, 1, 3, 7, 3, 'W');     // the head
    g.Set(1, 7, 0, 'K');               // eyes and a carrot nose
    g.Set(3, 7, 0, 'K');
    g.Set(2, 6, 0, 'O');
    g.Set(2, 5, 0, 'K');               // buttons
    g.Set(2, 3, 0, 'K');
    g.Fill(0, 8, 0, 4, 8, 4, 'K');     // the hat's brim
    g.Fill(1, 9, 1, 3, 9, 3, 'K');
    g.Fill(0, 5, 2, 0, 5, 2, 'R');     // a scarf's end
    g.Walls(1, 5, 1, 3, 5, 3, 'R');
    g.Set(2, 5, 1, 'R');
    return {"snowman.txt", "雪人 (snowman)", g};
}

GeneratedModel StoneBridge() {
    ModelGrid g(17, 7, 5);
    for (int x = 0; x < 17; ++x) {
        // The arch's underside rises to the middle of the span.
        const int under = static_cast<int>(std::lround(3.0 * std::sin(3.14159265 * x / 16.0)));
        const int deck = 2 + static_cast<int>(std::lround(1.5 * std::sin(3.14159265 * x / 16.0)));
        g.Fill(x, under, 0, x, deck, 4, 'C');
        if (under > 0) g.Clear(x, 0, 1, x, under - 1, 3);
        g.Fill(x, deck + 1, 1, x, deck + 1, 3, 'P');
        if (x % 4 == 0) {
            g.Fill(x, deck + 1, 0, x, deck + 2, 0, 'L');
            g.Fill(x, deck + 1, 4, x, deck + 2, 4, 'L');
        } else {
            g.Set(x, deck + 2, 0, 'T');
            g.Set(x, deck + 2, 4, 'T');
        }
    }
    return {"stone_bridge.txt", "小石桥 (stone bridge)", g};
}

GeneratedModel BigTree() {
    ModelGrid g(13, 16, 13);
    g.Fill(5, 0, 5, 7, 0, 7, 'L');  // roots
    g.Fill(6, 0, 4, 6, 0, 8, 'L');
    g.Fill(4, 0, 6, 8, 0, 6, 'L');
    g.Fill(5, 1, 5, 6, 8, 6, 'L');  // the trunk
    g.Ball(6.0, 11.0, 6.0, 5.2, 'F');
    g.Ball(3.0, 9.5, 8.5, 2.6, 'F');
    g.Ball(9.5, 9.0, 4.0, 2.6, 'F');
    g.Line(6.0, 8.0, 6.0, 3.0, 10.0, 9.0, 'L');  // branches into the crown
    g.Line(6.0, 8.0, 6.0, 10.0, 9.5, 3.0, 'L');
    g.Fill(5, 9, 5, 6, 11, 6, 'L');
    // Apples here and there on the crown's surface.
    for (int y = 0; y < g.SizeY(); ++y)
        for (int z = 0; z < g.SizeZ(); ++z)
            for (int x = 0; x < g.SizeX(); ++x) {
                const bool surface = g.Get(x, y, z) == 'F' && (g.Get(x - 1, y, z) == '.' || g.Get(x, y, z - 1) == '.');
                if (surface && (x * 7 + y * 13 + z * 5) % 17 == 0) g.Set(x, y, z, 'R');
            }
    return {"big_tree.txt", "大树 (big tree)", g};
}

}  // namespace

std::vector<GeneratedModel> SmallModels() {
    return {Well(), LampPost(), Tent(), Swing(), Fountain(), Snowman(), StoneBridge(), BigTree()};
}

}  // namespace Brickvale::ModelTool
