#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Sdk {

// How the local ad network behaves, so every path can be driven on purpose.
struct AdNetworkSettings {
    double InitializeSeconds = 0.2;
    double LoadLatencySeconds = 0.5;
    double FillRate = 1.0;  // chance that a load fills, 0 to 1
    // The next this-many loads (or displays) fail, whatever the fill rate.
    int FailInterstitialLoads = 0;
    int FailRewardedLoads = 0;
    int FailBannerLoads = 0;
    int FailDisplays = 0;
    // USD paid per impression.
    double InterstitialRevenue = 0.004;
    double RewardedRevenue = 0.01;
    double BannerRevenue = 0.0005;
    std::string NetworkName = "Brickvale House Ads";
    double CloseButtonSeconds = 3.0;  // a full-screen ad can be closed after this
    double RewardSeconds = 5.0;       // a rewarded ad pays after this
    std::string RewardLabel = "reward";
    int RewardAmount = 1;
    // What house ads advertise; the game fills this from its building catalogue.
    std::vector<std::string> Creatives{"House Ad"};
    std::uint32_t Seed = 1;
};

}  // namespace Sdk
