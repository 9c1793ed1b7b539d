#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/BlockTextures.h"

namespace Engine {

// Face colours of a block as content gives them, 0xAARRGGBB.
struct BlockColors {
    std::uint32_t Top = 0xff808080u;
    std::uint32_t Side = 0xff808080u;
    std::uint32_t Bottom = 0xff808080u;
};

// The textures of a block from its pattern name ("grass", "log", "ore",
// "speckle", "wool", ...) and colours; `accent` is the ore's or flower's
// second colour. Empty for a pattern it does not know.
std::optional<BlockTextureDesc> DescribeBlockTexture(std::string name, std::string_view pattern,
                                                     const BlockColors& colors, std::uint32_t accent = 0);

}  // namespace Engine
