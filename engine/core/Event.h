#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

using ListenerId = std::uint64_t;

// A multicast event. Listeners may add or remove listeners (themselves
// included) while the event is being raised: removed ones are skipped, added
// ones wait for the next raise.
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = ++_lastId;
        _listeners.push_back({id, std::move(listener)});
        return id;
    }

    void RemoveListener(ListenerId id) {
        for (auto& entry : _listeners) {
            if (entry.id == id) entry.id = 0;
        }
        if (_raising == 0) Compact();
    }

    void RemoveAllListeners() {
        for (auto& entry : _listeners) entry.id = 0;
        if (_raising == 0) Compact();
    }

    void Invoke(Args... args) {
        ++_raising;
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_listeners[i].id == 0) continue;
            auto listener = _listeners[i].callback;  // copy: the vector may grow
            listener(args...);
        }
        if (--_raising == 0) Compact();
    }

    [[nodiscard]] std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& entry : _listeners) n += entry.id != 0 ? 1 : 0;
        return n;
    }
    [[nodiscard]] bool Empty() const { return ListenerCount() == 0; }

    ListenerId operator+=(Listener listener) { return AddListener(std::move(listener)); }
    void operator-=(ListenerId id) { RemoveListener(id); }

private:
    struct Entry {
        ListenerId id;
        Listener callback;
    };
    void Compact() {
        std::erase_if(_listeners, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> _listeners;
    ListenerId _lastId = 0;
    int _raising = 0;
};

}  // namespace Engine
