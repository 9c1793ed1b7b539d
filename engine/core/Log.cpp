/*
 * Builds a thread-safe coloured logger and installs it as spdlog's default, at the info level if
 * there was no default logger before.
 */
#include "engine/core/Log.h"

#include <memory>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace Engine::Log {

void SendToStandardError() {
    const auto previous = spdlog::default_logger();
    auto logger = std::make_shared<spdlog::logger>("brickvale", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger->set_level(previous ? previous->level() : spdlog::level::info);
    spdlog::set_default_logger(std::move(logger));
}

}  // namespace Engine::Log
