/*
 * Formats a time point as fixed-width UTC text: strftime writes the whole seconds, and the
 * milliseconds it cannot express are appended by hand.
 */
#include "sdk/common/Clock.h"

#include <ctime>

namespace Sdk {

std::string FormatUtc(WallClock::time_point when) {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    std::string text(buffer, n);
    // 1500 ms splits into 1 second and ms = 500, giving the digits 5, 0, 0.
    const auto ms = static_cast<int>(millis % 1000);
    text += '.';
    text += static_cast<char>('0' + ms / 100);
    text += static_cast<char>('0' + ms / 10 % 10);
    text += static_cast<char>('0' + ms % 10);
    text += 'Z';
    return text;
}

}  // namespace Sdk
