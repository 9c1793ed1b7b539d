/*
 * Runs interstitial, rewarded and banner ads on top of the ad network service. Start launches the
 * SDK, its initialized event subscribes to the three ad formats and schedules the first loads, and
 * from then on load, failure and close events schedule the following loads. A show request parks
 * the caller's action in a static slot, and a later network event takes it out and runs it.
 * Interstitials are also held back by doneAdsInterval, which closes when one is shown and reopens
 * after a remotely configured wait. Paid revenue goes to preferences, analytics and attribution,
 * while show results are logged as status records.
 */
#include "game/services/AdManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/CharConv.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "game/services/RemoteConfigControl.h"
#include "game/services/analytics/TrackerController.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"

namespace {

using AD_STATUS = Analytics::Feature_AD_STATUS;

// The string ends at the returned pointer, so the buffer needs no terminator.
std::string FloatText(float value) {
    char buffer[32];
    const auto [end, ec] = Engine::ToChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string DoubleText(double value) {
    char buffer[32];
    const auto [end, ec] = Engine::ToChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

}  // namespace

// Returns whatever Awake registered in s_instance, not the component just added. The result is
// null when no runtime is current, so callers have to check it.
AdManager* AdManager::Instance() {
    if (s_instance) return s_instance;
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime) return nullptr;
    runtime->Scenes().PersistentScene().CreateObject("AdManager").AddComponent<AdManager>();
    return s_instance;
}

// Looked up on each use instead of cached. The result can be null when no ad network service is
// registered.
Sdk::AdNetwork* AdManager::Network() const {
    return GetRuntime().Services().Get<Sdk::AdNetwork>();
}

void AdManager::Awake() {
    // A second instance marks itself and destroys its own object. The flag then makes Start and
    // OnDestroy return early, so that the duplicate neither starts the SDK again nor clears the
    // state of the registered instance.
    if (s_instance && s_instance != this) {
        _duplicate = true;
        GetScene().Destroy(GetGameObject());
        return;
    }
    s_instance = this;
    GetRuntime().Scenes().DontDestroyOnLoad(GetGameObject());
    // Without registered settings the ad unit ids keep their default values.
    if (const auto* settings = GetRuntime().Services().Get<Brickvale::ServiceSettings>()) _units = settings->Ads;
    // Attribution is built on the analytics store, so without an analytics service it stays empty
    // and OnAdRevenuePaid skips it.
    if (auto* analytics = GetRuntime().Services().Get<Sdk::AnalyticsService>())
        _attribution.emplace(analytics->Store());
    _pauseListener = GetRuntime().ApplicationPause.AddListener([this](bool paused) { OnApplicationPause(paused); });
}

void AdManager::OnDestroy() {
    if (_duplicate || s_instance != this) return;
    GetRuntime().ApplicationPause.RemoveListener(_pauseListener);
    // These closures call into the event objects of the network, so the network has to be alive
    // still at this point. Without this step its events would go on calling a destroyed component.
    for (auto& unsubscribe : _unsubscribe) unsubscribe();
    _unsubscribe.clear();
    // The waiting actions belong to screens of this run.
    actionRewarded = nullptr;
    actionFullAds = nullptr;
    s_instance = nullptr;
}

void AdManager::Start() {
    if (_duplicate) return;
    // With no network nothing is loaded, but ShowAdUnit still works: it finds no ready ad and runs
    // the caller's action at once.
    auto* network = Network();
    if (!network) {
        Engine::Log::error("Ads: no ad network, ads stay off");
        return;
    }
    // The listener is added before InitializeSdk, so that an SDK which finishes during that call
    // is not missed. The key also has to be set first.
    const auto id = network->OnSdkInitialized.AddListener([this] { OnSdkInitialized(); });
    _unsubscribe.push_back([network, id] { network->OnSdkInitialized.RemoveListener(id); });
    network->SetSdkKey(_units.SdkKey);
    network->InitializeSdk();
}

void AdManager::OnSdkInitialized() {
    Engine::Log::info("Ad SDK initialized");
    auto* network = Network();
    // Subscribing comes before the first loads, because the retry chains are driven by the load
    // events. The loads are staggered: both full-screen formats after one second, the banner after
    // two.
    SubscribeInterstitial(*network);
    SubscribeRewarded(*network);
    SubscribeBanner(*network);
    StartRoutine(LoadInterstitialAfter(1.0));
    StartRoutine(LoadRewardedAfter(1.0));
    StartRoutine(CreateBannerAfter(2.0));
}

// Doubles the wait with each failure and caps it. The attempt is clamped to 0 to 6, so attempt 1
// gives 2 seconds, 3 gives 8, and 6 or more gives 64. Callers raise their counter first, which
// makes 2 seconds the shortest retry.
double AdManager::BackOffSeconds(int attempt) {
    return std::pow(2.0, std::min(6, std::max(0, attempt)));
}

Engine::Routine AdManager::LoadInterstitialAfter(double seconds) {
    // Real time is used so that loading carries on while the game's time scale is zero.
    co_await Engine::WaitRealtime(seconds);
    LoadInterstitial();
}

Engine::Routine AdManager::LoadRewardedAfter(double seconds) {
    co_await Engine::WaitRealtime(seconds);
    LoadRewardedAd();
}

Engine::Routine AdManager::CreateBannerAfter(double seconds) {
    co_await Engine::WaitRealtime(seconds);
    CreateBanner();
}

// ---- Interstitial -------------------------------------------------------

void AdManager::SubscribeInterstitial(Sdk::AdNetwork& network) {
    auto& events = network.Interstitial;
    // Adds a listener and stores the matching removal for OnDestroy. The closure refers to the
    // network's own event object, not to a local copy, so it stays valid after this method
    // returns. It is generic because the events have different signatures.
    auto add = [&](auto& event, auto listener) {
        const auto id = event.AddListener(std::move(listener));
        _unsubscribe.push_back([&event, id] { event.RemoveListener(id); });
    };
    add(events.OnAdLoaded, [this](const std::string&, const Sdk::AdInfo&) { interstitialRetryAttempt = 0; });
    // Each failure schedules exactly one new load, so the chain goes on until a load succeeds and
    // OnAdLoaded resets the counter.
    add(events.OnAdLoadFailed, [this](const std::string&, const Sdk::AdError& error) {
        ++interstitialRetryAttempt;
        const double delay = BackOffSeconds(interstitialRetryAttempt);
        Engine::Log::info("Interstitial failed to load with error code: {}, retry in {}s", error.Message, delay);
        StartRoutine(LoadInterstitialAfter(delay));
    });
    add(events.OnAdDisplayed, [this](const std::string&, const Sdk::AdInfo&) { SetListenerVolume(0.0f); });
    // A display failure takes the same path as a normal close. Otherwise the caller's action would
    // stay in its slot and the game flow waiting on it would stall.
    add(events.OnAdDisplayFailed, [this](const std::string&, const Sdk::AdError& error, const Sdk::AdInfo&) {
        Engine::Log::info("Interstitial failed to display with error code: {}", error.Message);
        OnInterstitialHidden(true);
    });
    add(events.OnAdClicked, [](const std::string&, const Sdk::AdInfo&) {});
    add(events.OnAdHidden, [this](const std::string&, const Sdk::AdInfo&) {
        Engine::Log::info("Interstitial dismissed - end pause game");
        OnInterstitialHidden(false);
    });
    add(events.OnAdRevenuePaid,
        [this](const std::string& unit, const Sdk::AdInfo& info) { OnAdRevenuePaid(unit, info); });
}

void AdManager::LoadInterstitial() {
    auto* network = Network();
    if (!network) return;
    // An SDK that is not ready counts as a failed attempt and shares the counter with real load
    // failures, so both lengthen the same back-off.
    if (!network->IsInitialized()) {
        ++interstitialRetryAttempt;
        const double delay = BackOffSeconds(interstitialRetryAttempt);
        Engine::Log::info("Ad SDK not ready, load interstitial again in {}s", delay);
        StartRoutine(LoadInterstitialAfter(delay));
        return;
    }
    // An ad that is already waiting is kept, which makes surplus calls from overlapping delayed
    // loads harmless.
    if (network->IsInterstitialReady(_units.InterstitialUnit)) {
        Engine::Log::info("Load Full Ads - AdsIsReady - Not Load");
        return;
    }
    network->LoadInterstitial(_units.InterstitialUnit);
}

// Either shows an ad and parks actionDone until it closes, or runs actionDone before returning. It
// runs at once when interstitials are disabled remotely, when no ad is ready, when the interval
// has not passed, or when ShowAds is off. In the last case both conditions below are false and
// control reaches the final run. An empty action is allowed. Of the immediate outcomes, only a
// missing ad is logged as a failed status.
void AdManager::ShowAdUnit(std::function<void()> actionDone, std::string_view position, bool ignore_ads_interval) {
    auto run = [&actionDone] {
        if (actionDone) actionDone();
    };
    forceAdsPosition = std::string(position);
    if (RemoteConfigControl::fullads_enable == 0 && ShowAds) {
        Engine::Log::info("fullads_enable_{}", RemoteConfigControl::fullads_enable);
        run();
        return;
    }
    if ((ignore_ads_interval || doneAdsInterval) && ShowAds) {
        auto* network = Network();
        if (network && network->IsInterstitialReady(_units.InterstitialUnit)) {
            Engine::Log::info("ad ready, show ad");
            // State is stored before the show call, so that an event raised during it finds the
            // action in place. Clearing doneAdsInterval blocks further interstitials until an
            // interval ends, and isAdsShowing tells OnApplicationPause that the next resume
            // belongs to this ad.
            doneAdsInterval = false;
            actionFullAds = std::move(actionDone);
            isAdsShowing = true;
            network->ShowInterstitial(_units.InterstitialUnit, forceAdsPosition);
            return;
        }
        Engine::Log::info("ad not ready");
        run();
        SendAdStatus(forceAdsPosition, InternetStatus(), AD_STATUS::ACTION_NAME::_force_ads,
                     AD_STATUS::STATUS_RESULT::_fail);
        return;
    }
    Engine::Log::info("miss time");
    run();
}

void AdManager::OnInterstitialHidden(bool failed) {
    if (actionFullAds) {
        // Taken out first: the action may itself wait for the next ad.
        auto action = std::move(actionFullAds);
        // A moved-from std::function has an unspecified state, so it is cleared explicitly to keep
        // the test above reliable.
        actionFullAds = nullptr;
        action();
    }
    // Also after an ad shown with nothing to run (the resume ad): the flag was
    // cleared when it showed and only an interval sets it again.
    StartInterval();
    StartRoutine(LoadInterstitialAfter(1.0));
    // A failed display is reported with the internet as present, since an ad had already been
    // loaded. A normal close leaves that field at NONE.
    if (failed) {
        SendAdStatus(forceAdsPosition, AD_STATUS::STATUS_INTERNET::_yes, AD_STATUS::ACTION_NAME::_force_ads,
                     AD_STATUS::STATUS_RESULT::_fail);
    } else {
        SendAdStatus(forceAdsPosition, AD_STATUS::STATUS_INTERNET::NONE, AD_STATUS::ACTION_NAME::_force_ads,
                     AD_STATUS::STATUS_RESULT::_succeed);
    }
    // Undoes the mute from OnAdDisplayed. It runs on the failure path too, where the sound may
    // never have been muted.
    SetListenerVolume(1.0f);
}

void AdManager::StartInterval() {
    doneAdsInterval = false;
    StartRoutine(IntervalRoutine());
}

Engine::Routine AdManager::IntervalRoutine() {
    // Read now: a value fetched later applies to the next interval only.
    const double seconds = RemoteConfigControl::interstitialAds_Interval;
    co_await Engine::WaitRealtime(seconds);
    doneAdsInterval = true;
}

// ---- Rewarded -----------------------------------------------------------

void AdManager::SubscribeRewarded(Sdk::AdNetwork& network) {
    auto& events = network.Rewarded;
    auto add = [&](auto& event, auto listener) {
        const auto id = event.AddListener(std::move(listener));
        _unsubscribe.push_back([&event, id] { event.RemoveListener(id); });
    };
    add(events.OnAdLoaded, [this](const std::string&, const Sdk::AdInfo&) {
        Engine::Log::info("Rewarded ad loaded");
        rewardedRetryAttempt = 0;
    });
    // Follows the same back-off as interstitials with a counter of its own, and also logs a failed
    // status under the last requested reward position.
    add(events.OnAdLoadFailed, [this](const std::string&, const Sdk::AdError& error) {
        ++rewardedRetryAttempt;
        Engine::Log::info("Rewarded ad failed to load with error code: {}", error.Message);
        StartRoutine(LoadRewardedAfter(BackOffSeconds(rewardedRetryAttempt)));
        SendAdStatus(rewardAdsPosition, AD_STATUS::STATUS_INTERNET::_yes, AD_STATUS::ACTION_NAME::_ads_reward,
                     AD_STATUS::STATUS_RESULT::_fail);
        SetListenerVolume(1.0f);
    });
    // The next ad is requested while this one is still playing, so that another may be ready when
    // it closes.
    add(events.OnAdDisplayed, [this](const std::string&, const Sdk::AdInfo&) {
        StartRoutine(LoadRewardedAfter(1.0));
        SetListenerVolume(0.0f);
    });
    add(events.OnAdDisplayFailed, [this](const std::string&, const Sdk::AdError& error, const Sdk::AdInfo&) {
        Engine::Log::info("Rewarded ad failed to display with error code: {}", error.Message);
        StartRoutine(LoadRewardedAfter(1.0));
    });
    add(events.OnAdClicked, [](const std::string&, const Sdk::AdInfo&) { Engine::Log::info("Rewarded ad clicked"); });
    add(events.OnAdHidden, [this](const std::string&, const Sdk::AdInfo&) {
        Engine::Log::info("Rewarded ad dismissed - end pause game");
        StartRoutine(LoadRewardedAfter(1.0));
        SetListenerVolume(1.0f);
    });
    // The reward is not paid here: RewardRoutine pays it after a short wait. The interval is
    // restarted as well, so that an interstitial does not follow directly on a rewarded ad unless
    // the caller ignores the interval.
    add(events.OnAdReceivedReward, [this](const std::string&, const Sdk::AdReward&, const Sdk::AdInfo&) {
        Engine::Log::info("Rewarded ad received reward - end pause game");
        if (actionRewarded) StartRoutine(RewardRoutine());
        StartInterval();
        SendAdStatus(rewardAdsPosition, AD_STATUS::STATUS_INTERNET::NONE, AD_STATUS::ACTION_NAME::_ads_reward,
                     AD_STATUS::STATUS_RESULT::_succeed);
    });
    add(events.OnAdRevenuePaid,
        [this](const std::string& unit, const Sdk::AdInfo& info) { OnAdRevenuePaid(unit, info); });
}

void AdManager::LoadRewardedAd() {
    auto* network = Network();
    // Before the SDK is up nothing is retried; the next display or hide loads again.
    if (!network || !network->IsInitialized()) return;
    network->LoadRewardedAd(_units.RewardedUnit);
}

// Unlike ShowAdUnit, this drops actionDone when no ad can be shown, because running it would hand
// out the reward for nothing. The player sees a toast instead, and a failed status is logged.
void AdManager::ShowRewardVideo(std::function<void()> actionDone, std::string_view position) {
    rewardAdsPosition = std::string(position);
    auto* network = Network();
    if (network && network->IsRewardedAdReady(_units.RewardedUnit) && ShowAds) {
        actionRewarded = std::move(actionDone);
        isAdsShowing = true;
        network->ShowRewardedAd(_units.RewardedUnit, rewardAdsPosition);
        return;
    }
    if (auto* platform = GetRuntime().Services().Get<Engine::Platform>())
        platform->ShowToast("No internet connection!");
    SendAdStatus(rewardAdsPosition, InternetStatus(), AD_STATUS::ACTION_NAME::_ads_reward,
                 AD_STATUS::STATUS_RESULT::_fail);
}

Engine::Routine AdManager::RewardRoutine() {
    co_await Engine::WaitRealtime(waitRewarded);
    // Checked again because the slot can be emptied during the wait, for instance by OnDestroy.
    // The action is taken out before it runs, so it may request another rewarded ad without having
    // its new slot entry wiped afterwards.
    if (actionRewarded) {
        auto action = std::move(actionRewarded);
        actionRewarded = nullptr;
        action();
        StartInterval();
        SendAdStatus(rewardAdsPosition, AD_STATUS::STATUS_INTERNET::NONE, AD_STATUS::ACTION_NAME::_ads_reward,
                     AD_STATUS::STATUS_RESULT::_succeed);
    }
    SetListenerVolume(1.0f);
}

// ---- Banner -------------------------------------------------------------

void AdManager::SubscribeBanner(Sdk::AdNetwork& network) {
    auto& events = network.Banner;
    auto add = [&](auto& event, auto listener) {
        const auto id = event.AddListener(std::move(listener));
        _unsubscribe.push_back([&event, id] { event.RemoveListener(id); });
    };
    add(events.OnAdLoaded, [this](const std::string& unit, const Sdk::AdInfo&) {
        bannerRetryAttempt = 0;
        Engine::Log::info("Banner Loaded:{}", unit);
    });
    // Retries go through CreateBanner, which checks the switches again, so the chain stops once
    // banners are turned off.
    add(events.OnAdLoadFailed, [this](const std::string&, const Sdk::AdError&) {
        ++bannerRetryAttempt;
        StartRoutine(CreateBannerAfter(BackOffSeconds(bannerRetryAttempt)));
    });
    add(events.OnAdClicked, [this](const std::string&, const Sdk::AdInfo&) { isAdsShowing = false; });
    add(events.OnAdRevenuePaid,
        [this](const std::string& unit, const Sdk::AdInfo& info) { OnAdRevenuePaid(unit, info); });
}

void AdManager::CreateBanner() {
    // Needs both a positive remote switch and ShowAds. Both are read at the time of the call, so a
    // value fetched later counts only for later calls.
    if (RemoteConfigControl::banner_enable <= 0 || !ShowAds) {
        Engine::Log::info("hide banner");
        return;
    }
    auto* network = Network();
    if (!network) return;
    network->CreateBanner(_units.BannerUnit, Sdk::BannerPosition::BottomCenter);
    network->SetBannerExtraParameter(_units.BannerUnit, "adaptive_banner", "true");
}

void AdManager::ShowBanner() {
    if (RemoteConfigControl::banner_enable <= 0 || !ShowAds) return;
    if (auto* network = Network()) network->ShowBanner(_units.BannerUnit);
}

// Has no check of the switches, unlike ShowBanner, so a visible banner can still be hidden after
// ads were turned off.
void AdManager::HideBanner() {
    if (auto* network = Network()) network->HideBanner(_units.BannerUnit);
}

// ---- Revenue, status, audio, pause ---------------------------------------

void AdManager::OnAdRevenuePaid(const std::string& adUnit, const Sdk::AdInfo& info) {
    auto* platform = GetRuntime().Services().Get<Engine::Platform>();
    auto* analytics = GetRuntime().Services().Get<Sdk::AnalyticsService>();
    const double revenue = info.Revenue;
    if (platform) {
        auto& prefs = platform->Prefs();
        // Small payments add up in preferences across sessions until they reach the threshold.
        // With a threshold of 0.5 and 0.3 stored, an ad worth 0.25 brings the sum to 0.55. The
        // event then carries the full 0.55 and the store restarts at 0, with no remainder carried
        // over.
        float accumulated = prefs.GetFloat("TaichiTroasCache", 0.0f) + static_cast<float>(revenue);
        if (RemoteConfigControl::taichi_Threshold <= accumulated) {
            const std::vector<Sdk::EventParameter> params{{"currency", "usd"}, {"value", FloatText(accumulated)}};
            if (analytics) analytics->LogEvent("ad_revenue_with_threshold", params);
            accumulated = 0.0f;
        }
        prefs.SetFloat("TaichiTroasCache", accumulated);
        // This running total is separate from the cache above and is not reset when the threshold
        // is reached.
        prefs.SetFloat("Total_Revenue", prefs.GetFloat("Total_Revenue", 0.0f) + static_cast<float>(revenue));
    }
    const std::vector<Sdk::EventParameter> impression{
        {"ad_platform", _units.MediationPlatform}, {"ad_unit", adUnit}, {"ad_format", info.AdFormat},
        {"ad_network", info.NetworkName},          {"currency", "usd"}, {"value", DoubleText(revenue)}};
    if (analytics) analytics->LogEvent("paid_ad_impression", impression);
    // The name must match a list entry exactly. Listed networks log paid_ad_impression only, and
    // the others log ad_impression as well, with the same parameters.
    const bool admob = std::find(Network_Admob.begin(), Network_Admob.end(), info.NetworkName) != Network_Admob.end();
    if (admob) {
        Engine::Log::info("ad_impression : admob");
    } else {
        if (analytics) analytics->LogEvent("ad_impression", impression);
        Engine::Log::info("ad_impression : non admob");
    }
    if (_attribution) {
        _attribution->TrackAdRevenue(
            {_units.AttributionSource, revenue, "USD", info.NetworkName, adUnit, info.Placement, {}});
    }
}

void AdManager::SendAdStatus(const std::string& position, AD_STATUS::STATUS_INTERNET internet,
                             AD_STATUS::ACTION_NAME action, AD_STATUS::STATUS_RESULT result) {
    AD_STATUS record;
    record.status_Ad_position = position;
    record.status_internet = internet;
    record.action_name = action;
    record.status_result = result;
    Analytics::Tracker::LogEvent(record);
}

// A missing platform service counts as no connection.
AdManager::AD_STATUS::STATUS_INTERNET AdManager::InternetStatus() const {
    const auto* platform = GetRuntime().Services().Get<Engine::Platform>();
    return platform && platform->IsNetworkReachable() ? AD_STATUS::STATUS_INTERNET::_yes
                                                      : AD_STATUS::STATUS_INTERNET::_no;
}

void AdManager::SetListenerVolume(float volume) {
    // Remembered apart from the audio system, so ListenerVolume reports the requested value even
    // when no audio service exists.
    _listenerVolume = volume;
    if (auto* audio = GetRuntime().Services().Get<Engine::AudioSystem>()) audio->SetMasterVolume(volume);
}

void AdManager::OnApplicationPause(bool paused) {
    if (paused) {
        Engine::Log::info("Pause");
        return;
    }
    // Coming back to the game is an interstitial opportunity with no action attached, still
    // subject to the interval. If an ad was shown since the last resume, this resume only clears
    // the flag, so that closing an ad does not bring up another one. The resume after that can
    // show an ad again.
    if (!isAdsShowing) {
        ShowAdUnit(nullptr, "FA_Pause_Game", false);
    } else {
        isAdsShowing = false;
    }
}
