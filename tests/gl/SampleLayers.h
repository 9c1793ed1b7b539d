#pragma once
#include <string>

#include "engine/render/BlockTextures.h"

namespace Engine::Testing {

// The sample world's types use texture layers 0..10 and colour them by tint:
// light, distinct faces in that order.
inline void AddSampleLayers(BlockTextureAtlas& atlas) {
    const FaceTextureDesc faces[] = {
        {TexturePattern::GrassTop, 0xf0f0f0, 0}, {TexturePattern::Noise, 0xe8e8e8, 0},
        {TexturePattern::Noise, 0xe0e0e0, 0},    {TexturePattern::Sand, 0xf4f4f4, 0},
        {TexturePattern::Grain, 0xe8e8e8, 0},    {TexturePattern::Cobble, 0xd0d0d0, 0},
        {TexturePattern::Water, 0xffffff, 0},    {TexturePattern::Leaves, 0xeeeeee, 0},
        {TexturePattern::Glass, 0xffffff, 0},    {TexturePattern::Plant, 0xf0f0f0, 0},
        {TexturePattern::Flower, 0, 0xffd040},
    };
    int i = 0;
    for (const FaceTextureDesc& f : faces) atlas.Add(BlockTextureDesc::Uniform("layer" + std::to_string(i++), f));
}

}  // namespace Engine::Testing
