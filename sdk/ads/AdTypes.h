#pragma once
#include <string>

#include "engine/core/Event.h"

namespace Sdk {

enum class AdFormat { Interstitial, Rewarded, Banner };
// The format names the network reports in AdInfo.
const char* AdFormatName(AdFormat format);

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;  // what the ad advertises
    double Revenue = 0.0;            // USD, for this impression
};

struct AdError {
    int Code = 0;
    std::string Message;
};

struct AdReward {
    std::string Label;
    int Amount = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

// Error codes of the network.
namespace AdErrorCode {
inline constexpr int NoFill = 204;
inline constexpr int ForcedFailure = -1;
inline constexpr int NotInitialized = -5;
inline constexpr int AdNotReady = -24;
inline constexpr int DisplayFailed = -23;
inline constexpr int UnknownUnit = -4;
}  // namespace AdErrorCode

// Callbacks of the full-screen formats, raised on the main thread.
struct FullscreenAdEvents {
    Engine::Event<const std::string&, const AdInfo&> OnAdLoaded;
    Engine::Event<const std::string&, const AdError&> OnAdLoadFailed;
    Engine::Event<const std::string&, const AdInfo&> OnAdDisplayed;
    Engine::Event<const std::string&, const AdError&, const AdInfo&> OnAdDisplayFailed;
    Engine::Event<const std::string&, const AdInfo&> OnAdClicked;
    Engine::Event<const std::string&, const AdInfo&> OnAdHidden;
    Engine::Event<const std::string&, const AdInfo&> OnAdRevenuePaid;
    Engine::Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedReward;  // rewarded only
};

struct BannerAdEvents {
    Engine::Event<const std::string&, const AdInfo&> OnAdLoaded;
    Engine::Event<const std::string&, const AdError&> OnAdLoadFailed;
    Engine::Event<const std::string&, const AdInfo&> OnAdClicked;
    Engine::Event<const std::string&, const AdInfo&> OnAdRevenuePaid;
};

}  // namespace Sdk
