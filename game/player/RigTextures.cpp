/*
 * Registers the five textures for characters and their tools in the block atlas and returns their
 * layer numbers. The layers belong to the atlas passed in, so the numbers hold for that atlas
 * only.
 */
#include "game/player/RigTextures.h"

#include "engine/render/BlockTextures.h"

namespace Brickvale {

namespace {
std::uint16_t Layer(Engine::BlockTextureAtlas& atlas, const char* name, Engine::TexturePattern pattern,
                    std::uint32_t base, std::uint32_t accent) {
    // One pattern serves the whole block, so the first layer returned is enough.
    return atlas.Add(Engine::BlockTextureDesc::Uniform(name, {pattern, base, accent}))[0];
}
}  // namespace

RigTextures AddRigTextures(Engine::BlockTextureAtlas& atlas) {
    RigTextures t;
    // Near white, so a box's colour comes through as it is written.
    t.Skin = Layer(atlas, "Character", Engine::TexturePattern::Plain, 0xffffff, 0xffffff);
    t.Cloth = Layer(atlas, "Character Cloth", Engine::TexturePattern::Wool, 0xffffff, 0xe8e8e8);
    t.Wood = Layer(atlas, "Tool Wood", Engine::TexturePattern::Grain, 0xf2e2cc, 0xd0b898);
    t.Steel = Layer(atlas, "Tool Steel", Engine::TexturePattern::Noise, 0xf0f0f0, 0xd8d8d8);
    t.Leather = Layer(atlas, "Tool Leather", Engine::TexturePattern::Wool, 0xe8e0d8, 0xc8c0b8);
    return t;
}

}  // namespace Brickvale
