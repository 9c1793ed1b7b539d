#pragma once
// Logging goes through spdlog everywhere; this header keeps the include in one place.
#include <spdlog/spdlog.h>

namespace Engine::Log {
using spdlog::debug;
using spdlog::error;
using spdlog::info;
using spdlog::warn;
}  // namespace Engine::Log
