#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/state/JsonValues.h"

namespace Brickvale {

// A stored record lists its fields once, in file order, as
//
//   template <typename R, typename F>
//   requires SameRecord<R, ItemData>
//   void VisitFields(R& record, F& field) { field("Id", record.Id); ... }
//
// The writer and the reader below both walk that one list, so the keys, their
// order and the range checks of reading cannot drift apart.
template <typename R, typename T>
concept SameRecord = std::is_same_v<std::remove_const_t<R>, T>;

// A stored value that does not fit its field: the message names the field by
// its path in the record ("ItemDatas[2].Amount").
class RecordFieldError : public std::invalid_argument {
public:
    RecordFieldError(const std::string& path, const std::string& why)
        : std::invalid_argument(path.empty() ? "the record " + why : "field \"" + path + "\" " + why) {}
};

// --- writing ---
inline Json WriteValue(int v) { return v; }
inline Json WriteValue(bool v) { return v; }
inline Json WriteValue(float v) { return FloatJson(v); }
inline Json WriteValue(const std::string& v) { return v; }
inline Json WriteValue(const DateTime& v) { return FormatLocalDateTime(v); }
template <typename T>
Json WriteValue(const std::optional<T>& v);
template <typename T>
Json WriteValue(const std::vector<T>& v);
template <typename T>
Json WriteValue(const T& record);

struct JsonRecordWriter {
    Json& Object;
    template <typename T>
    void operator()(const char* key, const T& value) {
        Object[key] = WriteValue(value);
    }
};

template <typename T>
Json WriteValue(const std::optional<T>& v) {
    return v ? WriteValue(*v) : Json(nullptr);
}

template <typename T>
Json WriteValue(const std::vector<T>& v) {
    Json array = Json::array();
    for (const T& item : v) array.push_back(WriteValue(item));
    return array;
}

template <typename T>
Json WriteValue(const T& record) {
    Json object = Json::object();
    JsonRecordWriter writer{object};
    VisitFields(record, writer);
    return object;
}

// --- reading: every number is checked into its field's type ---
void ReadValue(const Json& j, int& field, const std::string& path);
void ReadValue(const Json& j, bool& field, const std::string& path);
void ReadValue(const Json& j, float& field, const std::string& path);
void ReadValue(const Json& j, std::string& field, const std::string& path);
void ReadValue(const Json& j, DateTime& field, const std::string& path);
template <typename T>
void ReadValue(const Json& j, std::optional<T>& field, const std::string& path);
template <typename T>
void ReadValue(const Json& j, std::vector<T>& field, const std::string& path);
template <typename T>
void ReadValue(const Json& j, T& record, const std::string& path);

// An absent key, or null, leaves the field at its default.
struct JsonRecordReader {
    const Json& Object;
    const std::string& Path;
    template <typename T>
    void operator()(const char* key, T& value) const {
        const auto it = Object.find(key);
        if (it == Object.end() || it->is_null()) return;
        ReadValue(*it, value, Path.empty() ? std::string(key) : Path + "." + key);
    }
};

template <typename T>
void ReadValue(const Json& j, std::optional<T>& field, const std::string& path) {
    T value{};
    ReadValue(j, value, path);
    field = std::move(value);
}

template <typename T>
void ReadValue(const Json& j, std::vector<T>& field, const std::string& path) {
    if (!j.is_array()) throw RecordFieldError(path, "is not an array");
    std::vector<T> items(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) ReadValue(j[i], items[i], path + "[" + std::to_string(i) + "]");
    field = std::move(items);
}

template <typename T>
void ReadValue(const Json& j, T& record, const std::string& path) {
    if (!j.is_object()) throw RecordFieldError(path, "is not a JSON object");
    const JsonRecordReader reader{j, path};
    VisitFields(record, reader);
}

}  // namespace Brickvale
