/*
 * Loads JSON catalogue files and reads their entries with strict type checks, turning each problem
 * it detects into a CatalogueError that says where it is. A loader parses the file, takes the
 * array it needs from the root, then makes one EntryReader per element. The typed getters go
 * through Value, except OptionalString, which accepts a missing field. The references handed out
 * point into the parsed document, so it must outlive them and the readers.
 */
#include "game/state/CatalogueFile.h"

#include <fstream>
#include <sstream>

#include "engine/core/JsonText.h"

namespace Brickvale {

Json ReadCatalogueFile(const std::filesystem::path& file) {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CatalogueError(file.string() + ": cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    Engine::JsonTextError error;
    std::optional<Json> doc = Engine::ParseJsonText<Json>(text.str(), error);
    if (!doc) throw CatalogueError(file.string() + ": " + error.Message());
    return std::move(*doc);
}

const Json& RequireArray(const Json& root, const char* key, const std::filesystem::path& file) {
    if (!root.is_object()) throw CatalogueError(file.string() + ": the file must hold a JSON object");
    const auto it = root.find(key);
    if (it == root.end()) throw CatalogueError(file.string() + ": field \"" + key + "\" is missing");
    if (!it->is_array()) throw CatalogueError(file.string() + ": field \"" + key + "\" must be an array");
    return *it;
}

EntryReader::EntryReader(const std::filesystem::path& file, const char* arrayName, std::size_t index,
                         const Json& entry)
    : _entry(entry), _file(file.filename().string()), _arrayName(arrayName), _index(index) {
    // Tested in the body, once the members are set, because the error message is built from them.
    if (!entry.is_object()) FailEntry("must be a JSON object");
}

std::string EntryReader::Where() const {
    std::string where = _file + ": " + _arrayName + "[" + std::to_string(_index) + "]";
    if (_entry.is_object()) {
        // Looked up directly, not through Value: a missing name would make Value fail, and failing
        // calls Where again.
        const auto name = _entry.find("Name");
        if (name != _entry.end() && name->is_string()) where += " (\"" + name->get<std::string>() + "\")";
    }
    return where;
}

void EntryReader::Fail(const char* field, const std::string& why) const {
    throw CatalogueError(Where() + ": field \"" + field + "\" " + why);
}

void EntryReader::FailEntry(const std::string& why) const { throw CatalogueError(Where() + ": " + why); }

const Json& EntryReader::Value(const char* field) const {
    // A field holding null counts as present; the typed getters then refuse it for its type.
    const auto it = _entry.find(field);
    if (it == _entry.end()) Fail(field, "is missing");
    return *it;
}

int EntryReader::Int(const char* field) const {
    const Json& v = Value(field);
    // A number written as 5.0 is stored as a float, so it is refused too.
    if (!v.is_number_integer()) Fail(field, "must be a whole number");
    // Unsigned values are compared as unsigned. Read as signed, 18446744073709551615 would become
    // -1 and slip through the range check; 3000000000 is refused either way.
    if (v.is_number_unsigned() ? v.get<unsigned long long>() > INT32_MAX : v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX) {
        Fail(field, "is out of range (" + v.dump() + ")");
    }
    const auto wide = v.get<long long>();
    return static_cast<int>(wide);
}

int EntryReader::IntAtLeast(const char* field, int minimum) const {
    const int value = Int(field);
    if (value < minimum) Fail(field, "must be at least " + std::to_string(minimum) + " (it is " + std::to_string(value) + ")");
    return value;
}

std::string EntryReader::String(const char* field) const {
    const Json& v = Value(field);
    if (!v.is_string()) Fail(field, "must be a text");
    return v.get<std::string>();
}

std::string EntryReader::OptionalString(const char* field) const {
    const auto it = _entry.find(field);
    // Absence gives an empty text, but a field that is present with another type is still an
    // error.
    if (it == _entry.end()) return {};
    if (!it->is_string()) Fail(field, "must be a text");
    return it->get<std::string>();
}

const Json& EntryReader::Object(const char* field) const {
    const Json& v = Value(field);
    if (!v.is_object()) Fail(field, "must be a JSON object");
    return v;
}

const Json& EntryReader::Array(const char* field) const {
    const Json& v = Value(field);
    if (!v.is_array()) Fail(field, "must be an array");
    return v;
}

}  // namespace Brickvale
