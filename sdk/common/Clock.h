#pragma once
#include <chrono>
#include <string>

namespace Sdk {

using WallClock = std::chrono::system_clock;

// "2026-12-23T04:03:01.123Z": UTC with milliseconds, sortable as text.
std::string FormatUtc(WallClock::time_point when);

}  // namespace Sdk
