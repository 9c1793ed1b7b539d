#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog::sinks {
template <typename Mutex> class ringbuffer_sink;
}

namespace Brickvale::Testing {

// Collects every log line (info and up) while it lives, so tests can check
// the exact texts the game logs.
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view text) const;
    std::size_t Count(std::string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Brickvale::Testing
