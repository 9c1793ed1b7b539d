#pragma once
#include <cstdint>

namespace Engine {
class BlockTextureAtlas;
}

namespace Brickvale {

// The block-texture layers the characters and their tools are drawn with,
// each a pale face that the boxes' colours tint: plain skin, knitted cloth,
// wood grain, steel and leather. All 0 (the first layer) until added.
struct RigTextures {
    std::uint16_t Skin = 0;
    std::uint16_t Cloth = 0;
    std::uint16_t Wood = 0;
    std::uint16_t Steel = 0;
    std::uint16_t Leather = 0;
};

RigTextures AddRigTextures(Engine::BlockTextureAtlas& atlas);

}  // namespace Brickvale
