#include "game/player/Pickaxe.h"

#include <array>

namespace Brickvale {

namespace {
constexpr std::uint32_t kWood = 0x9c6a38, kLeather = 0x4e3220, kSteel = 0xa9b3bc, kSteelDark = 0x7b848c,
                        kEdge = 0xd9dfe4;

Engine::ModelBox Box(glm::vec3 center, glm::vec3 size, std::uint32_t color, std::uint16_t layer, float tile) {
    Engine::ModelBox box;
    box.Center = center;
    box.Size = size;
    box.Color = color;
    box.FaceLayers = std::array<std::uint16_t, 6>{layer, layer, layer, layer, layer, layer};
    box.TileScale = tile;
    return box;
}
}  // namespace

std::vector<Engine::ModelBox> PickaxeBoxes(const RigTextures& t) {
    std::vector<Engine::ModelBox> boxes;
    boxes.push_back(Box({0.0f, 0.47f, 0.0f}, {0.075f, 0.94f, 0.075f}, kWood, t.Wood, 4.0f));
    boxes.push_back(Box({0.0f, 0.14f, 0.0f}, {0.092f, 0.22f, 0.092f}, kLeather, t.Leather, 6.0f));
    boxes.push_back(Box({0.0f, 0.905f, 0.0f}, {0.15f, 0.15f, 0.115f}, kSteelDark, t.Steel, 3.0f));
    // Each arm of the head: overlapping segments that thin and drop along
    // an arc toward the point.
    constexpr int kSegments = 6;
    for (const float side : {-1.0f, 1.0f}) {
        for (int i = 1; i <= kSegments; ++i) {
            const float k = static_cast<float>(i) / kSegments;  // 0 at the middle, 1 at the point
            const float x = side * (0.06f + 0.36f * k);
            const float y = 0.93f - 0.13f * k * k;
            const float height = 0.1f - 0.06f * k;
            const float depth = 0.09f - 0.045f * k;
            boxes.push_back(Box({x, y, 0.0f}, {0.085f, height, depth}, kSteel, t.Steel, 3.0f));
            // A bright edge along the top catches the light.
            boxes.push_back(Box({x, y + height * 0.5f, 0.0f}, {0.085f, 0.012f, depth * 0.8f}, kEdge, t.Steel, 3.0f));
        }
    }
    return boxes;
}

}  // namespace Brickvale
