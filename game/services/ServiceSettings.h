#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Service.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/remoteconfig/RemoteConfigService.h"

namespace Brickvale {

// What the ad manager needs to address the network.
struct AdUnitSettings {
    std::string SdkKey;            // 86 characters
    std::string InterstitialUnit;  // 16 hexadecimal digits each
    std::string RewardedUnit;
    std::string BannerUnit;
    std::string MediationPlatform;  // sent as "ad_platform"
    std::string AttributionSource;  // the ads SDK as attribution names it
};

// The settings of the outside services, from content/services/services.json.
struct ServiceSettings : Engine::Service {
    AdUnitSettings Ads;
    Sdk::AdNetworkSettings Network;
    Sdk::RemoteConfigSettings RemoteConfig;
    std::string AnalyticsStore = "analytics.sqlite";  // in the data folder
};

// Reads the settings file; a relative remote-configuration source is taken
// from the file's folder. False with a message naming the file, the field
// and the reason; `out` is then left as it was.
bool LoadServiceSettings(const std::filesystem::path& file, ServiceSettings& out, std::string& error);

}  // namespace Brickvale
