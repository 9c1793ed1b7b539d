#pragma once
#include <string_view>

#include "engine/render/BlockTextures.h"
#include "engine/render/Renderer.h"

namespace Engine {

// The toolbar and inventory icon of a block, drawn from its face textures:
// an isometric cube, or the flat sprite of a plant. Returns the white
// texture (and logs) for a block the atlas does not know.
// A height below 1 draws a lower block (a slab) from the bottom up.
TextureId CreateBlockIcon(Renderer& renderer, const BlockTextureAtlas& atlas, std::string_view block, bool flat,
                          int size = 64, std::uint32_t tint = 0xffffff, float height = 1.0f);
// The same from the face layers of a block (VoxelVertex order: +x, -x, +y,
// -y, +z, -z); the white texture for a layer the atlas does not hold.
TextureId CreateBlockIcon(Renderer& renderer, const BlockTextureAtlas& atlas, const std::array<std::uint16_t, 6>& layers,
                          bool flat, int size = 64, std::uint32_t tint = 0xffffff, float height = 1.0f);

}  // namespace Engine
