#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brickvale {

// A data file that cannot be used: says which file, which field and why.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, std::string reason);
    const std::string& File() const { return _file; }
    const std::string& Field() const { return _field; }
    const std::string& Reason() const { return _reason; }

private:
    std::string _file, _field, _reason;
};

// One JSON value of a data file with its path ("biomes[2].top"), so every
// complaint names the field it is about.
class ContentNode {
public:
    ContentNode(const nlohmann::json& value, std::string file, std::string path)
        : _value(&value), _file(std::move(file)), _path(std::move(path)) {}

    // Reads and parses a whole file; a missing file or bad JSON is a ContentError.
    static nlohmann::json ParseFile(const std::filesystem::path& file, const std::string& displayName);

    const nlohmann::json& Json() const { return *_value; }
    const std::string& Path() const { return _path; }
    const std::string& File() const { return _file; }
    [[nodiscard]] bool Has(const std::string& key) const;

    ContentNode Field(const std::string& key) const;  // required
    std::optional<ContentNode> OptionalField(const std::string& key) const;
    std::vector<ContentNode> Items() const;           // this value must be an array
    std::vector<std::pair<std::string, ContentNode>> Members() const;  // must be an object

    std::string String() const;
    double Number() const;
    long long Integer() const;
    bool Boolean() const;
    std::uint32_t Color() const;  // "#RRGGBB" or "#RRGGBBAA" → 0xAARRGGBB

    // Shorthands for a field of this object.
    std::string String(const std::string& key) const { return Field(key).String(); }
    std::string String(const std::string& key, const std::string& fallback) const;
    double Number(const std::string& key, double min, double max) const;
    double Number(const std::string& key, double min, double max, double fallback) const;
    int Int(const std::string& key, long long min, long long max) const;
    int Int(const std::string& key, long long min, long long max, int fallback) const;
    bool Bool(const std::string& key, bool fallback) const;

    [[noreturn]] void Fail(const std::string& reason) const;
    [[noreturn]] void Fail(const std::string& key, const std::string& reason) const;

private:
    std::string ChildPath(const std::string& key) const;
    void RequireObject() const;

    const nlohmann::json* _value;
    std::string _file;
    std::string _path;
};

}  // namespace Brickvale
