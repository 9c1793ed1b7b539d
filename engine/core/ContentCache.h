#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Service.h"

namespace Engine {

// Content files parsed once per run and shared by the scenes that read them:
// the world after the tutorial reads the same catalogue and world content as
// the one before it, and parsing them made each scene start slower (most of
// all in the browser). A file written anew since is read again.
class ContentCache : public Service {
public:
    // What `load()` makes of `file`, from the cache of the running game, or
    // made afresh where no game runs. A load that throws caches nothing.
    template <typename T, typename Load>
    static std::shared_ptr<const T> Shared(const std::filesystem::path& file, Load&& load) {
        Runtime* runtime = Runtime::Current();
        if (!runtime) return std::make_shared<const T>(load());
        ContentCache* cache = runtime->Services().Get<ContentCache>();
        if (!cache) cache = &runtime->Services().Add<ContentCache>();
        const Key key{file.lexically_normal().string(), std::type_index(typeid(T))};
        const std::filesystem::file_time_type written = LastWritten(file);
        if (auto it = cache->_entries.find(key); it != cache->_entries.end() && it->second.written == written)
            return std::static_pointer_cast<const T>(it->second.value);
        auto value = std::make_shared<const T>(load());
        cache->_entries[key] = {written, value};
        return value;
    }

private:
    using Key = std::pair<std::string, std::type_index>;
    struct Entry {
        std::filesystem::file_time_type written;
        std::shared_ptr<const void> value;
    };
    // The file's time, or for a folder the newest time of the files in it.
    static std::filesystem::file_time_type LastWritten(const std::filesystem::path& file) {
        std::error_code ec;
        auto newest = std::filesystem::last_write_time(file, ec);
        if (ec) return {};
        if (!std::filesystem::is_directory(file, ec)) return newest;
        for (const auto& entry : std::filesystem::directory_iterator(file, ec)) {
            const auto t = std::filesystem::last_write_time(entry.path(), ec);
            if (!ec && t > newest) newest = t;
        }
        return newest;
    }
    std::map<Key, Entry> _entries;
};

}  // namespace Engine
