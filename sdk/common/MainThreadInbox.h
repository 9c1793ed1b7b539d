#pragma once
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Sdk {

// Work handed from a worker thread to the main thread. Workers Post; the
// owning service drains it once per frame, so callbacks never run on a worker.
class MainThreadInbox {
public:
    void Post(std::function<void()> work) {
        std::lock_guard lock(_mutex);
        _pending.push_back(std::move(work));
    }

    void Drain() {
        std::vector<std::function<void()>> ready;
        {
            std::lock_guard lock(_mutex);
            ready.swap(_pending);
        }
        for (auto& work : ready) work();
    }

private:
    std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

}  // namespace Sdk
