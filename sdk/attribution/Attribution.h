#pragma once
#include <string>

#include "sdk/analytics/AnalyticsTypes.h"

namespace Sdk {

class AnalyticsStore;

// Attribution of ad revenue: each paid impression lands in the analytics
// store's revenue table, apart from the game's own events.
class Attribution {
public:
    explicit Attribution(AnalyticsStore* store) : _store(store) {}
    // False when the record could not be kept (no store, or a write error).
    bool TrackAdRevenue(AdRevenueRecord record);

private:
    AnalyticsStore* _store;
};

}  // namespace Sdk
