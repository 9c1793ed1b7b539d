#pragma once
#include <thread>

namespace Engine {

// Remembers the thread that made its holder, for objects whose calls belong
// to that thread alone (the main thread). Call sites check it with
// assert(_mainThread.IsCurrent()), so release builds pay nothing there.
class ThreadOwner {
public:
    ThreadOwner() : _owner(std::this_thread::get_id()) {}

    [[nodiscard]] bool IsCurrent() const { return std::this_thread::get_id() == _owner; }

private:
    std::thread::id _owner;
};

}  // namespace Engine
