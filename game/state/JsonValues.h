#pragma once
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Brickvale {

using Json = nlohmann::ordered_json;

// A single-precision value as JSON: its shortest float text ("0.1", not
// 0.10000000149011612). Integral values print with ".0" ("300.0").
Json FloatJson(float value);

using DateTime = std::chrono::system_clock::time_point;

// ISO 8601 local date-time with its UTC offset: "2026-12-22T17:30:05.1234567+01:00".
std::string FormatLocalDateTime(DateTime when);
// Reads that form; also "Z" for UTC, or no offset for local time. Seconds'
// fraction is optional. Dates the clock cannot hold (before 1678, after 2261) give nothing.
std::optional<DateTime> ParseDateTime(std::string_view text);

}  // namespace Brickvale
