#pragma once

namespace Engine {
class Scene;
}

namespace Brickvale::Scenes {

// The streamed world of the WorldPcTest scene: the world content with the
// terrain generator, streamed around a fixed point above the origin column,
// and its figures in --report. Content that cannot be read is logged and
// reported; the scene then runs without a world.
void BuildWorldPcTestWorld(Engine::Scene& scene);

}  // namespace Brickvale::Scenes
