#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Service.h"
#include "game/services/AnalyticsRecords.h"

namespace Analytics {

using EventParameters = std::vector<std::pair<std::string, std::string>>;

// Where analytics events go. The analytics service provides one on the
// runtime; with none installed the tracker is not ready and drops events.
class EventSink : public Engine::Service {
public:
    virtual void Send(std::string_view eventName, const EventParameters& parameters) = 0;
};

}  // namespace Analytics

// The game's analytics calls, one wrapper per event the game reports.
class AppEventTracker {
public:
    static bool IsReady();
    // level_status: action_name = _level_up, level = the new level.
    static void PushLevelDropUser(std::string_view level);
    // shop: type_shop, action_type, from.
    static void PushToggleShopCoin(Analytics::Feature_SHOP::TYPE_SHOP typeShop,
                                   Analytics::Feature_SHOP::ACTION_TYPE actionType,
                                   Analytics::Feature_SHOP::FROM from);
};
