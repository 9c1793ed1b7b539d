#pragma once
// Logging goes through spdlog everywhere; this header keeps the include in one place.
#include <spdlog/spdlog.h>

namespace Engine::Log {
using spdlog::debug;
using spdlog::error;
using spdlog::info;
using spdlog::warn;

// Routes every log line to standard error, keeping the current level, so
// standard output carries only what a command was asked to print. Each
// program calls it first thing.
void SendToStandardError();
}  // namespace Engine::Log
