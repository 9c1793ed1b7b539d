/*
 * Loads the world's content, settings and sky, lets launch options adjust them, and hands the
 * finished world to a voxel environment. Values flow through one EarthWorldOptions that must be
 * complete before CreateEarthWorld reads it. Unreadable content or settings end the build with
 * null, so callers have to check the result.
 */
#include "game/scenes/StreamedWorld.h"

#include "engine/core/ContentCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/world/ContentReader.h"
#include "game/world/EarthTerrain.h"
#include "game/world/EarthWorld.h"
#include "game/world/WorldEngineSettings.h"
#include "game/world/WorldReport.h"
#include "game/world/WorldSky.h"
#include "game/world/WorldTextures.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale::Scenes {

Voxel::VoxelEnvironment* BuildStreamedWorld(Engine::Scene& scene, const StreamedWorldOptions& worldOptions,
                                            std::optional<std::int32_t> seed) {
    // Created before anything is loaded, so a failed load still has a report to write its message
    // into.
    auto& reportObject = scene.CreateObject("World Report");
    auto& report = reportObject.AddComponent<WorldReport>();

    WorldContent content;
    EarthWorldOptions options;
    try {
        const auto folder = DefaultWorldContentFolder();
        // The cached content is copied, so this build works on its own instance.
        content = *Engine::ContentCache::Shared<WorldContent>(folder, [&] { return LoadWorldContent(folder); });
        options.World = LoadWorldEngineSettings(DefaultSettingsFile());
    } catch (const ContentError& e) {
        Engine::Log::error("World content rejected: {}", e.what());
        report.contentProblem = e.what();
        return nullptr;
    }
    auto& sky = scene.CreateObject("Sky").AddComponent<WorldSky>();
    try {
        sky.Sky = LoadWorldSky(DefaultWorldSkyFile());
    } catch (const ContentError& e) {
        // The world plays on under the plain sky.
        Engine::Log::error("Sky content rejected: {}", e.what());
    }
    if (auto* launch = Engine::Runtime::Current() ? Engine::Runtime::Current()->Services().Get<Engine::LaunchOptions>()
                                                  : nullptr) {
        if (launch->Seed) {
            options.Seed = static_cast<std::int32_t>(*launch->Seed);
            report.givenSeed = static_cast<long long>(*launch->Seed);
        }
        if (launch->ViewDistance) options.World.viewDistance = *launch->ViewDistance;
    }
    // Applied after the launch options so that it wins: with a launch seed of 7 and an argument of
    // 1, the world is made with 1.
    if (seed) options.Seed = *seed;
    auto& environmentObject = scene.CreateObject("Voxel Environment");
    // The world is given the address of this component's atlas, so the component has to exist
    // before the world is created.
    auto& textures = environmentObject.AddComponent<WorldTextures>();
    auto world = CreateEarthWorld(content, options, &textures.Atlas);

    Engine::GameObject* anchor = nullptr;
    if (worldOptions.AnchorAboveOrigin) {
        // The height is read while this function still holds the world; SetWorld below takes it
        // over by move.
        const int ground = EarthTerrainOf(*world)->TerrainHeight(0.0, 0.0);
        anchor = &scene.CreateObject("World Anchor");
        anchor->GetTransform().SetPosition({0.5f, static_cast<float>(ground) + 2.0f, 0.5f});
    }

    auto& environment = environmentObject.AddComponent<Voxel::VoxelEnvironment>();
    environment.SetWorld(std::move(world));
    // Stays null unless an anchor was asked for; a scene with a player sets its own character
    // controller instead.
    environment.anchor = anchor;
    environment.loadSavedGame = worldOptions.LoadSavedGame;
    report.environment = &environment;
    return &environment;
}

}  // namespace Brickvale::Scenes
