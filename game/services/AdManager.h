#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/ServiceSettings.h"
#include "game/services/analytics/Records.h"
#include "sdk/attribution/Attribution.h"

namespace Sdk {
class AdNetwork;
struct AdInfo;
struct AdError;
}  // namespace Sdk

// Decides when ads appear and hands rewards back to the screens that asked.
// One instance for the whole process, kept across scene loads.
class AdManager : public Engine::Component {
public:
    // The registered instance; made on first use if no scene made one.
    static AdManager* Instance();
    static bool HasInstance() { return s_instance != nullptr; }

    bool ShowAds = true;
    bool doneAdsInterval = true;
    bool isAdsShowing = false;
    int interstitialRetryAttempt = 0;
    int bannerRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

    static inline std::function<void()> actionRewarded;
    static inline std::function<void()> actionFullAds;
    static inline std::string forceAdsPosition;
    static inline std::string rewardAdsPosition;
    static constexpr std::array<std::string_view, 4> Network_Admob{"Google AdMob", "Google AdMob Native",
                                                                   "AdMob Native", "AdMob"};

    // An interstitial opportunity: actionDone runs exactly once, at once or
    // when the ad closes or fails.
    void ShowAdUnit(std::function<void()> actionDone, std::string_view position, bool ignore_ads_interval = false);
    // actionDone runs only once the reward is earned.
    void ShowRewardVideo(std::function<void()> actionDone, std::string_view position);
    void ShowBanner();
    void HideBanner();

    [[nodiscard]] float ListenerVolume() const { return _listenerVolume; }
    // The real-time seconds the reward routine waits before paying.
    static constexpr double waitRewarded = 0.3;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Sdk::AdNetwork* Network() const;
    void OnSdkInitialized();
    void SubscribeInterstitial(Sdk::AdNetwork& network);
    void SubscribeRewarded(Sdk::AdNetwork& network);
    void SubscribeBanner(Sdk::AdNetwork& network);

    void LoadInterstitial();
    void LoadRewardedAd();
    void CreateBanner();
    Engine::Routine LoadInterstitialAfter(double seconds);
    Engine::Routine LoadRewardedAfter(double seconds);
    Engine::Routine CreateBannerAfter(double seconds);
    static double BackOffSeconds(int attempt);

    void OnInterstitialHidden(bool failed);
    void StartInterval();
    Engine::Routine IntervalRoutine();
    Engine::Routine RewardRoutine();

    void OnAdRevenuePaid(const std::string& adUnit, const Sdk::AdInfo& info);
    using AD_STATUS = Analytics::Feature_AD_STATUS;
    static void SendAdStatus(const std::string& position, AD_STATUS::STATUS_INTERNET internet,
                             AD_STATUS::ACTION_NAME action, AD_STATUS::STATUS_RESULT result);
    AD_STATUS::STATUS_INTERNET InternetStatus() const;
    void SetListenerVolume(float volume);
    void OnApplicationPause(bool paused);

    static inline AdManager* s_instance = nullptr;
    bool _duplicate = false;
    Brickvale::AdUnitSettings _units;
    std::optional<Sdk::Attribution> _attribution;
    float _listenerVolume = 1.0f;
    Engine::ListenerId _pauseListener = 0;
    std::vector<std::function<void()>> _unsubscribe;
};
