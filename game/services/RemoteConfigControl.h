#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Singleton.h"

namespace Sdk {
struct FetchOutcome;
class RemoteConfigService;
}  // namespace Sdk

// Tuning values that can change without a release. The statics hold the
// defaults until a fetch succeeds; every reader uses them directly, so a
// value fetched later applies from its next use.
class RemoteConfigControl : public Singleton<RemoteConfigControl> {
public:
    static inline int interstitialAds_Interval = 30;
    static inline int minRatingScore = 4;
    static inline int minBuilding = 1;
    static inline std::string TimeOnlineGift = "1|3|5|8|12|20";
    static inline int ActiveOnlineGift = 1;
    static inline float taichi_Threshold = 0.01f;
    static inline int fullads_enable = 1;
    static inline int banner_enable = 1;
    static inline int startapp_enable = 1;

    // Called after every fetch completion, whatever its outcome.
    std::function<void()> OnFetchDone;
    bool isDataFetched = false;

    void Start() override;
    void OnDestroy() override;

    // Puts every static back to its default (a new process starts this way).
    static void RestoreDefaults();

private:
    void InitializeRemoteConfig();
    void FetchComplete(const Sdk::FetchOutcome& outcome);
    void ReadValues(Sdk::RemoteConfigService& service);

    bool _started = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
