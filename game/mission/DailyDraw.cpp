/*
 * Supports the daily missions with a local-date comparison and a random draw of two distinct
 * indices.
 */
#include "game/mission/DailyDraw.h"

#include <ctime>
#include <numeric>
#include <vector>

namespace Brickvale::Mission {
namespace {
// Days since year 0 of the local calendar, enough to order two dates.
long LocalDayNumber(DateTime when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_yday is at most 365, so a factor of 400 keeps the last day of a year below 1 January of
    // the next.
    return static_cast<long>(local.tm_year) * 400L + local.tm_yday;
}
}  // namespace

bool IsLaterLocalDay(DateTime previous, DateTime now) { return LocalDayNumber(now) > LocalDayNumber(previous); }

std::pair<int, int> DrawTwo(int count, std::mt19937& random) {
    std::vector<int> indices(static_cast<std::size_t>(count));
    std::iota(indices.begin(), indices.end(), 0);
    std::uniform_int_distribution<int> first(0, count - 1);
    const int a = first(random);
    const int one = indices[static_cast<std::size_t>(a)];
    // With the first pick erased, the second draw cannot repeat it: count 3 and pick 1 leave {0,
    // 2}.
    indices.erase(indices.begin() + a);
    std::uniform_int_distribution<int> second(0, count - 2);
    const int two = indices[static_cast<std::size_t>(second(random))];
    return {one, two};
}

}  // namespace Brickvale::Mission
