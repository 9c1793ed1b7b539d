/*
 * Turns a block's face layers into a square icon and uploads it as a texture. The overload taking
 * a name looks up the layers and hands them to the one taking layers, which checks them, has the
 * pixels drawn in memory and passes them to the renderer.
 */
#include "engine/render/BlockIcons.h"

#include "engine/core/Log.h"

namespace Engine {

TextureId CreateBlockIcon(Renderer& renderer, const BlockTextureAtlas& atlas, std::string_view block, bool flat,
                          int size, std::uint32_t tint, float height) {
    const auto* layers = atlas.Find(block);
    if (!layers || size <= 0) {
        Log::warn("No icon for the block '{}': its textures are unknown", std::string(block));
        return kWhiteTexture;
    }
    return CreateBlockIcon(renderer, atlas, *layers, flat, size, tint, height);
}

TextureId CreateBlockIcon(Renderer& renderer, const BlockTextureAtlas& atlas, const std::array<std::uint16_t, 6>& layers,
                          bool flat, int size, std::uint32_t tint, float height) {
    // Checks all six layers, even those the icon does not show; with 12 layers in the atlas, index
    // 12 is already refused.
    for (std::uint16_t layer : layers) {
        if (layer >= atlas.LayerCount() || size <= 0) {
            Log::warn("No icon for a block with texture layer {}: the atlas holds {}", layer, atlas.LayerCount());
            return kWhiteTexture;
        }
    }
    // The icon shows the top, the front (-z) and the right (+x).
    const auto pixels = flat ? RenderFlatIcon(atlas.Layer(layers[0]), size, tint)
                             : RenderCubeIcon(atlas.Layer(layers[2]), atlas.Layer(layers[5]), atlas.Layer(layers[0]),
                                              size, tint, tint, height);
    return renderer.CreateTexture(size, size, TextureFormat::RGBA8, pixels, false);
}

}  // namespace Engine
