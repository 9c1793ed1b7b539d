/*
 * Converts floats and points in time to the forms kept in JSON, and reads the times back. Times
 * are written as local time with the zone's offset and seven fraction digits; the parser also
 * takes "Z", no offset at all, or another number of digits. It walks the text with one position
 * that its helpers advance only when they match, and anything malformed, out of range or left over
 * gives no value.
 */
#include "game/state/JsonValues.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "engine/core/CharConv.h"

namespace Brickvale {

Json FloatJson(float value) {
    // nlohmann keeps doubles: hand it the double nearest to the float's
    // shortest text, whose own shortest text is that same text.
    char buffer[32];
    // For 0.1f the text is "0.1" and the result the double 0.1, where a plain cast would be stored
    // as 0.10000000149011612.
    const auto [end, ec] = Engine::ToChars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return static_cast<double>(value);
    double asDouble = 0.0;
    Engine::FromChars(buffer, end, asDouble);
    return asDouble;
}

std::string FormatLocalDateTime(DateTime when) {
    using namespace std::chrono;
    const auto seconds = time_point_cast<std::chrono::seconds>(when);
    auto fraction = duration_cast<nanoseconds>(when - seconds).count();
    std::time_t t = system_clock::to_time_t(seconds);
    // The cast to seconds rounds toward zero, so a time before 1970 leaves a negative fraction. A
    // quarter second before the epoch gives second 0 and -250,000,000 ns, which becomes second -1
    // and 750,000,000 ns.
    if (fraction < 0) {
        fraction += 1'000'000'000;
        --t;
    }
    std::tm local{};
    localtime_r(&t, &local);
    const long offsetMinutes = local.tm_gmtoff / 60;
    // The sign is printed separately, so hours and minutes come from the absolute value: -90
    // minutes is written as -01:30.
    const long absOffset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    // Room for the widest values the fields can hold, so nothing is cut.
    char text[160];
    // The fraction is cut to steps of 100 ns, so a time read back can be up to 99 ns earlier.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<long long>(fraction / 100), offsetMinutes < 0 ? '-' : '+', absOffset / 60,
                  absOffset % 60);
    return text;
}

namespace {
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t count, int& value) {
    // Checked before any character is read, so text that ends early fails without reading past its
    // end.
    if (pos + count > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}
}  // namespace

std::optional<DateTime> ParseDateTime(std::string_view text) {
    using namespace std::chrono;
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second)) {
        return std::nullopt;
    }
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // ok() rejects days such as 30 February. Second 60 is let through as a leap second and runs
    // over into the next minute when added up.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;

    nanoseconds fraction{0};
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        // The first digit counts 100,000,000 ns, so ".25" adds 200,000,000 and 50,000,000. After
        // nine digits the scale is 0, and further digits are read but add nothing.
        long long scale = 100'000'000;
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            fraction += nanoseconds((text[pos] - '0') * scale);
            scale /= 10;
            ++pos;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
    }
    // The clock counts nanoseconds in 64 bits: about the years 1678 to 2261.
    // A date beyond that would overflow the conversion.
    constexpr auto limit = duration_cast<std::chrono::seconds>(DateTime::duration::max()) - days(2);
    const auto dayCount = sys_days(date).time_since_epoch();
    if (dayCount > duration_cast<days>(limit) || dayCount < -duration_cast<days>(limit)) return std::nullopt;
    const auto wallClock = sys_days(date) + hours(hour) + minutes(minute) + std::chrono::seconds(second);

    if (pos == text.size()) {
        // No offset: a local time. mktime finds the zone's offset for it.
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // -1 lets mktime decide whether daylight saving time applies on that date.
        local.tm_isdst = -1;
        const std::time_t t = std::mktime(&local);
        if (t == static_cast<std::time_t>(-1)) return std::nullopt;
        return time_point_cast<DateTime::duration>(system_clock::from_time_t(t) + fraction);
    }
    minutes offset{0};
    if (text[pos] == 'Z') {
        ++pos;
    } else {
        const char sign = text[pos];
        if (sign != '+' && sign != '-') return std::nullopt;
        ++pos;
        int offHours = 0, offMinutes = 0;
        if (!ReadDigits(text, pos, 2, offHours) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, offMinutes) ||
            offHours > 14 || offMinutes > 59) {
            return std::nullopt;
        }
        // The offset says how far local time is ahead of UTC, so it is subtracted at the end:
        // 12:00+02:00 becomes 10:00 UTC.
        offset = minutes(offHours * 60 + offMinutes);
        if (sign == '-') offset = -offset;
    }
    // Text after the offset makes the whole value invalid.
    if (pos != text.size()) return std::nullopt;
    return time_point_cast<DateTime::duration>(wallClock - offset + fraction);
}

}  // namespace Brickvale
