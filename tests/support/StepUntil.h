#pragma once
#include <chrono>
#include <functional>

namespace Brickvale::Testing {

// The world's workers run on the wall clock, not on frames: on a loaded
// machine the frames can run out before they finish. So a wait steps frames
// until the condition holds, and gives up only once maxFrames have run and
// at least kRealTimeFloor has passed.
inline constexpr std::chrono::seconds kRealTimeFloor{30};

inline bool StepUntil(const std::function<bool()>& condition, int maxFrames, const std::function<void()>& step) {
    const auto giveUp = std::chrono::steady_clock::now() + kRealTimeFloor;
    for (int i = 0;; ++i) {
        if (condition()) return true;
        if (i >= maxFrames && std::chrono::steady_clock::now() >= giveUp) return false;
        step();
    }
}

}  // namespace Brickvale::Testing
