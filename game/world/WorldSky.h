#pragma once
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/render/WorldStyle.h"

namespace Brickvale {

// The sky over the world as content/world/sky.json sets it: the zenith's
// colour, the sun, and the cloud layer. A file that is not there gives the
// renderer's plain sky without clouds; a wrong value throws ContentError
// naming the file and the field.
Engine::SkySettings LoadWorldSky(const std::filesystem::path& file);
std::filesystem::path DefaultWorldSkyFile();

// Hands its sky to the renderer when the scene wakes, and gives the renderer
// back the plain sky when the scene ends, so a scene without a world has no
// clouds left over from the last one.
class WorldSky : public Engine::Component {
public:
    Engine::SkySettings Sky;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Brickvale
