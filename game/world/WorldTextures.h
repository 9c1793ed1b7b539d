#pragma once
#include "engine/core/Component.h"
#include "engine/render/BlockTextures.h"

namespace Brickvale {

// The block textures of the world's voxel types, handed to the renderer when
// the scene wakes, before the world's first meshes are drawn.
class WorldTextures : public Engine::Component {
public:
    Engine::BlockTextureAtlas Atlas;

    void Awake() override;
    [[nodiscard]] bool Uploaded() const { return _uploaded; }

private:
    bool _uploaded = false;
};

}  // namespace Brickvale
