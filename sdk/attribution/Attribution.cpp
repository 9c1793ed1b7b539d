/*
 * Stamps each ad revenue record with the current UTC time, replacing whatever Time the caller set,
 * then appends it to the store and logs failures.
 */
#include "sdk/attribution/Attribution.h"

#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsStore.h"
#include "sdk/common/Clock.h"

namespace Sdk {

bool Attribution::TrackAdRevenue(AdRevenueRecord record) {
    if (!_store) return false;
    record.Time = FormatUtc(WallClock::now());
    if (!_store->AppendAdRevenue(record)) {
        Engine::Log::error("Attribution: cannot store ad revenue: {}", _store->LastError());
        return false;
    }
    return true;
}

}  // namespace Sdk
