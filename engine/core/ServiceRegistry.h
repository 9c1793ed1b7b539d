#pragma once
#include <algorithm>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Service.h"

namespace Engine {

// Type-keyed store of services. A service is found by the type it was
// provided as, which may be an interface (Provide<Renderer>(gl)).
class ServiceRegistry {
public:
    template <typename Key, typename Impl = Key, typename... Args>
    Impl& Add(Args&&... args) {
        auto service = std::make_unique<Impl>(std::forward<Args>(args)...);
        Impl& ref = *service;
        Provide<Key>(std::move(service));
        return ref;
    }

    template <typename Key>
    Key& Provide(std::unique_ptr<Key> service) {
        Remove<Key>();
        Key& ref = *service;
        _entries.push_back({std::type_index(typeid(Key)), std::move(service)});
        Sort();
        return ref;
    }

    template <typename Key>
    Key* Get() const {
        for (const auto& e : _entries) {
            if (e.key == std::type_index(typeid(Key))) return static_cast<Key*>(e.service.get());
        }
        return nullptr;
    }

    template <typename Key>
    void Remove() {
        std::erase_if(_entries, [](const Entry& e) { return e.key == std::type_index(typeid(Key)); });
    }

    template <typename Fn>
    void ForEach(Fn&& fn) const {
        // Copy the pointers: a hook may add or remove services.
        std::vector<Service*> snapshot;
        snapshot.reserve(_entries.size());
        for (const auto& e : _entries) snapshot.push_back(e.service.get());
        for (Service* s : snapshot) fn(*s);
    }

    void Clear() {
        // Last provided goes first: later services may use earlier ones.
        while (!_entries.empty()) _entries.pop_back();
    }
    ~ServiceRegistry() { Clear(); }

private:
    struct Entry {
        std::type_index key;
        std::unique_ptr<Service> service;
    };
    void Sort() {
        std::stable_sort(_entries.begin(), _entries.end(),
                         [](const Entry& a, const Entry& b) { return a.service->Order() < b.service->Order(); });
    }
    std::vector<Entry> _entries;
};

}  // namespace Engine
