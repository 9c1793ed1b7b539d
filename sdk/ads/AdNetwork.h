#pragma once
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/ads/AdTypes.h"

namespace Sdk {

// The full-screen ad on screen, for the screen that draws it.
struct ShownAd {
    AdFormat Format = AdFormat::Interstitial;
    std::string AdUnit;
    AdInfo Info;
    double ShownAt = 0.0;  // real time
    bool Rewarded = false;
};

// A local ad network serving house ads: ads load after a latency, fill at
// the fill rate, fail on demand and pay a set revenue per impression. Every
// callback is raised from BeginFrame, so on the main thread and never inside
// the call that caused it.
class AdNetwork : public Engine::Service {
public:
    AdNetwork(const Engine::Time& clock, AdNetworkSettings settings);

    // The key must be the 86 characters the network issued.
    void SetSdkKey(std::string_view key);
    void InitializeSdk();
    [[nodiscard]] bool IsInitialized() const { return _initialized; }
    Engine::Event<> OnSdkInitialized;

    FullscreenAdEvents Interstitial;
    FullscreenAdEvents Rewarded;
    BannerAdEvents Banner;

    void LoadInterstitial(const std::string& adUnit);
    [[nodiscard]] bool IsInterstitialReady(const std::string& adUnit) const;
    void ShowInterstitial(const std::string& adUnit, std::string_view placement = {});

    void LoadRewardedAd(const std::string& adUnit);
    [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnit) const;
    void ShowRewardedAd(const std::string& adUnit, std::string_view placement = {});

    void CreateBanner(const std::string& adUnit, BannerPosition position);
    void SetBannerExtraParameter(const std::string& adUnit, std::string_view key, std::string_view value);
    void ShowBanner(const std::string& adUnit);
    void HideBanner(const std::string& adUnit);
    [[nodiscard]] bool IsBannerShowing(const std::string& adUnit) const;
    [[nodiscard]] bool IsBannerLoaded(const std::string& adUnit) const;
    [[nodiscard]] std::string BannerExtraParameter(const std::string& adUnit, std::string_view key) const;
    // The banner on screen, if any (loaded and shown).
    [[nodiscard]] const AdInfo* VisibleBanner() const;
    void ClickBanner(const std::string& adUnit);

    // The full-screen ad on screen and what its player may do.
    [[nodiscard]] const ShownAd* Showing() const { return _showing ? &*_showing : nullptr; }
    [[nodiscard]] double SecondsUntilClosable() const;
    [[nodiscard]] double SecondsUntilReward() const;
    // Refused (false) until the close button has appeared.
    bool CloseShowingAd();
    void ClickShowingAd();

    AdNetworkSettings& Settings() { return _settings; }
    const AdNetworkSettings& Settings() const { return _settings; }

    void BeginFrame() override;

private:
    enum class LoadState { Idle, Loading, Ready };
    struct Unit {
        AdFormat Format = AdFormat::Interstitial;
        LoadState State = LoadState::Idle;
        AdInfo Ready;  // the filled ad while State is Ready
        int Generation = 0;
        // Banner only.
        BannerPosition Position = BannerPosition::BottomCenter;
        bool Created = false;
        bool Visible = false;
        bool ImpressionPaid = false;
        std::map<std::string, std::string, std::less<>> Extras;
    };

    double Now() const { return _clock.RealtimeSinceStart; }
    void Post(double delaySeconds, std::function<void()> work);
    void StartLoad(const std::string& adUnit, AdFormat format);
    void FinishLoad(const std::string& adUnit, int generation);
    void Show(const std::string& adUnit, AdFormat format, std::string_view placement);
    void PayBannerImpression(const std::string& adUnit, Unit& unit);
    FullscreenAdEvents& EventsOf(AdFormat format) { return format == AdFormat::Rewarded ? Rewarded : Interstitial; }
    double RevenueOf(AdFormat format) const;
    int& ForcedLoadFailures(AdFormat format);
    AdInfo MakeInfo(const std::string& adUnit, AdFormat format);

    struct Scheduled {
        double Due;
        std::uint64_t Order;
        std::function<void()> Work;
    };

    const Engine::Time& _clock;
    AdNetworkSettings _settings;
    std::string _sdkKey;
    bool _initialized = false;
    bool _initializing = false;
    std::map<std::string, Unit, std::less<>> _units;
    std::optional<ShownAd> _showing;
    std::vector<Scheduled> _scheduled;
    std::uint64_t _nextOrder = 0;
    std::mt19937 _random;
    std::size_t _nextCreative = 0;
};

}  // namespace Sdk
