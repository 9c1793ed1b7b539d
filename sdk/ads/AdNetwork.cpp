/*
 * Plays the part of an ad network on the engine's clock, with outcomes taken from settings and a
 * seeded random generator. Calls change state and queue work through Post, while BeginFrame runs
 * what is due, so events reach listeners from BeginFrame and not from inside the call that caused
 * them. Initialization has to finish before a load can succeed. An ad unit goes from Idle to
 * Loading to Ready; showing a full-screen ad uses it up, and _showing holds it until it is closed.
 * Banners share the same units but stay Ready while visible.
 */
#include "sdk/ads/AdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Sdk {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
    }
    return "UNKNOWN";
}

// The generator is seeded from the member because the parameter has been moved from by then. This
// needs _settings to be declared before _random, since members are initialized in declaration
// order.
AdNetwork::AdNetwork(const Engine::Time& clock, AdNetworkSettings settings)
    : _clock(clock), _settings(std::move(settings)), _random(_settings.Seed) {}

void AdNetwork::SetSdkKey(std::string_view key) {
    _sdkKey = std::string(key);
}

void AdNetwork::InitializeSdk() {
    if (_initialized || _initializing) return;
    // A key of the wrong length leaves both flags false, so a later call can still succeed once
    // another key is set.
    if (_sdkKey.size() != 86) {
        Engine::Log::error("Ads: the SDK key must be 86 characters, got {}; ads stay off", _sdkKey.size());
        return;
    }
    _initializing = true;
    Post(_settings.InitializeSeconds, [this] {
        _initializing = false;
        _initialized = true;
        OnSdkInitialized.Invoke();
    });
}

// A negative delay counts as zero, and even zero delay waits for a BeginFrame. The rising order
// number keeps work with equal due times in posting order.
void AdNetwork::Post(double delaySeconds, std::function<void()> work) {
    _scheduled.push_back({Now() + std::max(0.0, delaySeconds), _nextOrder++, std::move(work)});
}

void AdNetwork::BeginFrame() {
    const double now = Now();
    // Work posted while running waits for the next frame.
    std::vector<Scheduled> due;
    // Due work is moved out before any of it runs, because the work may call Post and so grow
    // _scheduled, which must not happen during this walk.
    for (auto it = _scheduled.begin(); it != _scheduled.end();) {
        if (it->Due <= now) {
            due.push_back(std::move(*it));
            it = _scheduled.erase(it);
        } else {
            ++it;
        }
    }
    // std::sort does not keep equal elements in order, so Order settles ties: of two items due at
    // 5.0 with orders 7 and 8, 7 runs first.
    std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
    });
    for (auto& s : due) s.Work();

    // An ad closed before this check finds it earns no reward. With ShownAt 10 and RewardSeconds
    // 5, the reward comes in the first frame at or after 15.
    if (_showing && _showing->Format == AdFormat::Rewarded && !_showing->Rewarded &&
        now >= _showing->ShownAt + _settings.RewardSeconds) {
        // The flag is set first so the reward is given once, and the event uses a copy because a
        // listener may close the ad and clear _showing.
        _showing->Rewarded = true;
        const ShownAd shown = *_showing;
        Rewarded.OnAdReceivedReward.Invoke(shown.AdUnit, AdReward{_settings.RewardLabel, _settings.RewardAmount},
                                           shown.Info);
    }
}

double AdNetwork::RevenueOf(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial:
            return _settings.InterstitialRevenue;
        case AdFormat::Rewarded:
            return _settings.RewardedRevenue;
        case AdFormat::Banner:
            return _settings.BannerRevenue;
    }
    return 0.0;
}

// Returns a reference so that FinishLoad can count the remaining forced failures down in the
// settings themselves.
int& AdNetwork::ForcedLoadFailures(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return _settings.FailRewardedLoads;
        case AdFormat::Banner:
            return _settings.FailBannerLoads;
        case AdFormat::Interstitial:
            break;
    }
    return _settings.FailInterstitialLoads;
}

AdInfo AdNetwork::MakeInfo(const std::string& adUnit, AdFormat format) {
    AdInfo info;
    info.AdUnitIdentifier = adUnit;
    info.AdFormat = AdFormatName(format);
    info.NetworkName = _settings.NetworkName;
    info.NetworkPlacement = std::string(AdFormatName(format)) + "_house";
    if (!_settings.Creatives.empty()) {
        // The creatives take turns across all units and formats: with three of them, counter
        // values 0, 1, 2, 3 pick entries 0, 1, 2, 0.
        info.CreativeIdentifier = _settings.Creatives[_nextCreative++ % _settings.Creatives.size()];
    }
    info.Revenue = RevenueOf(format);
    return info;
}

// A second request during a load is dropped without an event of its own. A unit that is already
// Ready goes back to Loading, so its ad can't be shown until the new load succeeds.
void AdNetwork::StartLoad(const std::string& adUnit, AdFormat format) {
    Unit& unit = _units[adUnit];
    unit.Format = format;
    if (unit.State == LoadState::Loading) return;
    // Nothing is kept for later: the caller gets a failure event on a coming frame and must ask
    // again after initialization.
    if (!_initialized) {
        Post(0.0, [this, adUnit, format] {
            const AdError error{AdErrorCode::NotInitialized, "SDK not initialized"};
            if (format == AdFormat::Banner) {
                Banner.OnAdLoadFailed.Invoke(adUnit, error);
            } else {
                EventsOf(format).OnAdLoadFailed.Invoke(adUnit, error);
            }
        });
        return;
    }
    unit.State = LoadState::Loading;
    // The posted work carries this number and FinishLoad compares it with the unit's, so only the
    // latest load can complete.
    const int generation = ++unit.Generation;
    Post(_settings.LoadLatencySeconds, [this, adUnit, generation] { FinishLoad(adUnit, generation); });
}

void AdNetwork::FinishLoad(const std::string& adUnit, int generation) {
    auto it = _units.find(adUnit);
    if (it == _units.end() || it->second.Generation != generation || it->second.State != LoadState::Loading) return;
    Unit& unit = it->second;
    const AdFormat format = unit.Format;
    std::optional<AdError> error;
    // Forced failures are used up before the random draw, so they take no number from the seeded
    // sequence. Otherwise a draw below FillRate fills: at 0.8, a draw of 0.5 loads and 0.9 gives
    // no fill.
    if (int& forced = ForcedLoadFailures(format); forced > 0) {
        --forced;
        error = AdError{AdErrorCode::ForcedFailure, "Load failed on request"};
    } else if (std::uniform_real_distribution<double>(0.0, 1.0)(_random) >= _settings.FillRate) {
        error = AdError{AdErrorCode::NoFill, "No fill"};
    }
    if (error) {
        unit.State = LoadState::Idle;
        if (format == AdFormat::Banner) {
            Banner.OnAdLoadFailed.Invoke(adUnit, *error);
        } else {
            EventsOf(format).OnAdLoadFailed.Invoke(adUnit, *error);
        }
        return;
    }
    unit.State = LoadState::Ready;
    unit.Ready = MakeInfo(adUnit, format);
    const AdInfo info = unit.Ready;
    if (format == AdFormat::Banner) {
        // Each newly loaded banner ad earns its own impression, so the mark from the previous one
        // is cleared.
        unit.ImpressionPaid = false;
        Banner.OnAdLoaded.Invoke(adUnit, info);
        // The listener may have called back into this class, so the unit is looked up afresh. A
        // banner shown before its load finished is paid for here.
        auto again = _units.find(adUnit);
        if (again != _units.end() && again->second.Visible) PayBannerImpression(adUnit, again->second);
    } else {
        EventsOf(format).OnAdLoaded.Invoke(adUnit, info);
    }
}

void AdNetwork::LoadInterstitial(const std::string& adUnit) {
    StartLoad(adUnit, AdFormat::Interstitial);
}
void AdNetwork::LoadRewardedAd(const std::string& adUnit) {
    StartLoad(adUnit, AdFormat::Rewarded);
}

bool AdNetwork::IsInterstitialReady(const std::string& adUnit) const {
    auto it = _units.find(adUnit);
    return it != _units.end() && it->second.Format == AdFormat::Interstitial && it->second.State == LoadState::Ready;
}

bool AdNetwork::IsRewardedAdReady(const std::string& adUnit) const {
    auto it = _units.find(adUnit);
    return it != _units.end() && it->second.Format == AdFormat::Rewarded && it->second.State == LoadState::Ready;
}

void AdNetwork::ShowInterstitial(const std::string& adUnit, std::string_view placement) {
    Show(adUnit, AdFormat::Interstitial, placement);
}
void AdNetwork::ShowRewardedAd(const std::string& adUnit, std::string_view placement) {
    Show(adUnit, AdFormat::Rewarded, placement);
}

void AdNetwork::Show(const std::string& adUnit, AdFormat format, std::string_view placement) {
    auto it = _units.find(adUnit);
    // The info is put together before the checks so that failure events carry it too; an unknown
    // unit starts from an empty one.
    AdInfo info = it != _units.end() ? it->second.Ready : AdInfo{};
    info.AdUnitIdentifier = adUnit;
    info.AdFormat = AdFormatName(format);
    info.Placement = std::string(placement);
    auto fail = [&](int code, std::string message) {
        // The queued work copies what it needs because it runs after Show has returned, when the
        // references held by the outer lambda are gone.
        Post(0.0, [this, adUnit, format, info, error = AdError{code, std::move(message)}] {
            EventsOf(format).OnAdDisplayFailed.Invoke(adUnit, error, info);
        });
    };
    if (it == _units.end() || it->second.Format != format || it->second.State != LoadState::Ready) {
        fail(AdErrorCode::AdNotReady, "Ad not ready");
        return;
    }
    // Tested before the state changes, so the refused ad stays Ready and can be shown once the
    // other is closed.
    if (_showing) {
        fail(AdErrorCode::DisplayFailed, "Another ad is showing");
        return;
    }
    it->second.State = LoadState::Idle;  // an ad is shown once
    // By now the ad is used up, so a forced display failure also requires a new load.
    if (_settings.FailDisplays > 0) {
        --_settings.FailDisplays;
        fail(AdErrorCode::DisplayFailed, "Display failed on request");
        return;
    }
    // Set at once, not when the displayed event goes out, so a second Show in the same frame is
    // refused and the close and reward times count from this call.
    _showing = ShownAd{format, adUnit, info, Now(), false};
    Post(0.0, [this, adUnit, format, info] {
        EventsOf(format).OnAdDisplayed.Invoke(adUnit, info);
        EventsOf(format).OnAdRevenuePaid.Invoke(adUnit, info);
    });
}

double AdNetwork::SecondsUntilClosable() const {
    if (!_showing) return 0.0;
    // With ShownAt 10, CloseButtonSeconds 5 and a clock at 12 this gives 3. Zero also means that
    // no ad is showing, which is why CloseShowingAd tests _showing separately.
    return std::max(0.0, _showing->ShownAt + _settings.CloseButtonSeconds - Now());
}

double AdNetwork::SecondsUntilReward() const {
    if (!_showing || _showing->Format != AdFormat::Rewarded || _showing->Rewarded) return 0.0;
    return std::max(0.0, _showing->ShownAt + _settings.RewardSeconds - Now());
}

bool AdNetwork::CloseShowingAd() {
    if (!_showing || SecondsUntilClosable() > 0.0) return false;
    const ShownAd shown = *_showing;
    // The slot is free before the hidden event is delivered, so another ad can be shown straight
    // away.
    _showing.reset();
    Post(0.0, [this, shown] { EventsOf(shown.Format).OnAdHidden.Invoke(shown.AdUnit, shown.Info); });
    return true;
}

void AdNetwork::ClickShowingAd() {
    if (!_showing) return;
    const ShownAd shown = *_showing;
    Post(0.0, [this, shown] { EventsOf(shown.Format).OnAdClicked.Invoke(shown.AdUnit, shown.Info); });
}

// If the unit is still loading, StartLoad returns at once and that running load serves the new
// banner. Visible is left as it was.
void AdNetwork::CreateBanner(const std::string& adUnit, BannerPosition position) {
    Unit& unit = _units[adUnit];
    unit.Format = AdFormat::Banner;
    unit.Position = position;
    unit.Created = true;
    if (unit.State == LoadState::Ready) unit.State = LoadState::Idle;  // a new banner replaces the old
    StartLoad(adUnit, AdFormat::Banner);
}

void AdNetwork::SetBannerExtraParameter(const std::string& adUnit, std::string_view key, std::string_view value) {
    // Creates the unit if needed, so parameters can be set before CreateBanner.
    _units[adUnit].Extras[std::string(key)] = std::string(value);
}

std::string AdNetwork::BannerExtraParameter(const std::string& adUnit, std::string_view key) const {
    auto it = _units.find(adUnit);
    if (it == _units.end()) return {};
    auto e = it->second.Extras.find(key);
    return e == it->second.Extras.end() ? std::string() : e->second;
}

void AdNetwork::PayBannerImpression(const std::string& adUnit, Unit& unit) {
    // ShowBanner and FinishLoad both come here, and whichever completes the pair of visible and
    // loaded pays. Hiding and showing the same ad again pays nothing more.
    if (unit.ImpressionPaid || unit.State != LoadState::Ready) return;
    unit.ImpressionPaid = true;
    Post(0.0, [this, adUnit, info = unit.Ready] { Banner.OnAdRevenuePaid.Invoke(adUnit, info); });
}

void AdNetwork::ShowBanner(const std::string& adUnit) {
    auto it = _units.find(adUnit);
    if (it == _units.end() || !it->second.Created) {
        Engine::Log::warn("Ads: banner {} was never created", adUnit);
        return;
    }
    it->second.Visible = true;
    PayBannerImpression(adUnit, it->second);
}

void AdNetwork::HideBanner(const std::string& adUnit) {
    if (auto it = _units.find(adUnit); it != _units.end()) it->second.Visible = false;
}

bool AdNetwork::IsBannerShowing(const std::string& adUnit) const {
    // Tells whether the banner was asked to show; it can be true while nothing is loaded yet,
    // unlike VisibleBanner.
    auto it = _units.find(adUnit);
    return it != _units.end() && it->second.Visible;
}

bool AdNetwork::IsBannerLoaded(const std::string& adUnit) const {
    auto it = _units.find(adUnit);
    return it != _units.end() && it->second.Format == AdFormat::Banner && it->second.State == LoadState::Ready;
}

const AdInfo* AdNetwork::VisibleBanner() const {
    for (const auto& [id, unit] : _units) {
        // The pointer leads into the unit itself and its contents change with the next load, so
        // callers should read it at once and not keep it.
        if (unit.Format == AdFormat::Banner && unit.Visible && unit.State == LoadState::Ready) return &unit.Ready;
    }
    return nullptr;
}

void AdNetwork::ClickBanner(const std::string& adUnit) {
    auto it = _units.find(adUnit);
    if (it == _units.end() || !it->second.Visible || it->second.State != LoadState::Ready) return;
    Post(0.0, [this, adUnit, info = it->second.Ready] { Banner.OnAdClicked.Invoke(adUnit, info); });
}

}  // namespace Sdk
