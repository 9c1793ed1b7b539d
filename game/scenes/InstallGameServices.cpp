/*
 * Sets up the services of a run in order of need. The settings are loaded first, then the ad
 * creatives are replaced with building names, and only then are the analytics, remote
 * configuration and ad services created from those settings. The tracker, the ad manager and the
 * house ad screen go into the persistent scene after the services exist.
 */
#include "game/scenes/InstallGameServices.h"

#include "engine/core/ContentCache.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "game/screens/UIStyle.h"
#include "game/services/AdManager.h"
#include "game/services/ServiceSettings.h"
#include "game/services/analytics/TrackerController.h"
#include "game/state/BuildingFactory.h"
#include "game/ui/HouseAdScreen.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/remoteconfig/RemoteConfigService.h"

namespace Brickvale {

void InstallGameServices(Engine::Runtime& runtime, Engine::Platform& platform) {
    auto& settings = runtime.Services().Add<ServiceSettings>();
    const auto file = Engine::ContentFolder() / "services" / "services.json";
    std::string error;
    if (!LoadServiceSettings(file, settings, error)) {
        // Without a valid key the ad network stays off; analytics and the defaults still work.
        Engine::Log::error("Service settings rejected: {}", error);
    }
    // House ads advertise the game's own buildings.
    std::vector<BuildingData> buildings;
    try {
        // The list is copied out of the shared factory, so moving it into the screen later leaves
        // the cached one whole.
        buildings = Engine::ContentCache::Shared<BuildingFactory>(BuildingFactory::DefaultFile(), [] {
                        return BuildingFactory::Load(BuildingFactory::DefaultFile());
                    })->BuildingDatas;
    } catch (const std::exception& e) {
        Engine::Log::error("House ads show no buildings: {}", e.what());
    }
    // If the buildings could not be loaded, the creatives from the settings stay as they are.
    if (!buildings.empty()) {
        settings.Network.Creatives.clear();
        // Only names are copied here; the full list is still needed for the screen at the end.
        for (const auto& b : buildings) settings.Network.Creatives.push_back(b.Name);
    }
    runtime.Services().Add<Sdk::AnalyticsService>(platform.DataFolder() / settings.AnalyticsStore);
    runtime.Services().Add<Sdk::RemoteConfigService>(settings.RemoteConfig);
    runtime.Services().Add<Sdk::AdNetwork>(runtime.GetTime(), settings.Network);

    auto& persistent = runtime.Scenes().PersistentScene();
    persistent.CreateObject("TrackerController").AddComponent<Analytics::TrackerController>();
    persistent.CreateObject("AdManager").AddComponent<AdManager>();
    // Above every screen of every scene.
    auto& screen = UIStyle::CreateCanvas(persistent, "HouseAds", 1000).AddComponent<HouseAdScreen>();
    // Moves the list away, so nothing after this line may read buildings.
    screen.SetBuildings(std::move(buildings));
}

}  // namespace Brickvale
