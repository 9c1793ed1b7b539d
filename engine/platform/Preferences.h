#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// A small key-value store of int, float and string values, kept as JSON in
// the data folder and written atomically on Save(). A file that cannot be read
// is moved aside with a message and the defaults are used.
class Preferences {
public:
    Preferences() = default;  // in memory only
    explicit Preferences(std::filesystem::path file);

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file if anything changed; false if the write failed.
    bool Save();

    // Set when the file existed but could not be read.
    const std::string& LoadError() const { return _loadError; }
    const std::filesystem::path& MovedAsideTo() const { return _movedAside; }
    const std::filesystem::path& File() const { return _file; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Put(std::string_view key, Value value);

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _values;
    bool _dirty = false;
    std::string _loadError;
    std::filesystem::path _movedAside;
};

}  // namespace Engine
