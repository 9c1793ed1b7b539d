#pragma once
#include "engine/core/Service.h"

namespace Brickvale {

// The voxel world's own save operation, provided by the world on its scene
// (or the runtime). Without one there is no world to save.
class WorldSave : public Engine::Service {
public:
    virtual bool SaveWorld() = 0;
};

}  // namespace Brickvale
