/*
 * Adds an in-memory sink to spdlog's default logger for the life of a LogCapture and searches what
 * it gathered. The global level is set to info meanwhile and put back at the end.
 */
#include "tests/support/LogCapture.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace Brickvale::Testing {

namespace {
class MemorySink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> Snapshot() {
        // The base class holds this same mutex while it calls sink_it_, so a copy cannot overlap
        // an append from another thread.
        std::lock_guard lock(mutex_);
        return lines;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Takes the bare message, without the time or level a pattern would add.
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}

private:
    std::vector<std::string> lines;
};
}  // namespace

struct LogCapture::Impl {
    std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
    // Read while Impl is built, before the constructor body changes the level.
    spdlog::level::level_enum previousLevel = spdlog::get_level();
};

LogCapture::LogCapture() : _impl(std::make_unique<Impl>()) {
    spdlog::default_logger()->sinks().push_back(_impl->sink);
    spdlog::set_level(spdlog::level::info);
}

LogCapture::~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(_impl->sink));
    spdlog::set_level(_impl->previousLevel);
}

std::vector<std::string> LogCapture::Lines() const {
    return _impl->sink->Snapshot();
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : Lines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::size_t LogCapture::Count(std::string_view text) const {
    std::size_t n = 0;
    // Counts lines, not hits: a line with the text twice adds one.
    for (const auto& line : Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace Brickvale::Testing
