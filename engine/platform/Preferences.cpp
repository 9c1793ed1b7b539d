/*
 * Keeps typed values in one map that is filled from the file at construction and written back by
 * Save. Setters go through Put, which marks the store dirty only on a real change, and Save does
 * nothing until then. The sections exist only in the file; in memory a key has one value, and the
 * variant remembers its type.
 */
#include "engine/platform/Preferences.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/CharConv.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace Engine {
namespace fs = std::filesystem;
using nlohmann::ordered_json;

// File layout: {"ints": {...}, "floats": {...}, "strings": {...}} so a float
// that happens to be whole stays a float.
Preferences::Preferences(fs::path file) : _file(std::move(file)) { Load(); }

void Preferences::Load() {
    std::error_code ec;
    // A missing file is the normal first run and leaves no load error.
    if (_file.empty() || !fs::exists(_file, ec)) return;
    std::ifstream in(_file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        const ordered_json doc = ordered_json::parse(buffer.str());
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        // One bad entry rejects the whole file. A 3.5 under "ints" or an entry in an unknown
        // section throws, while a whole number under "floats" is accepted and becomes a float. A
        // key present in two sections keeps the value read last.
        for (const auto& [section, entries] : doc.items()) {
            if (!entries.is_object()) throw std::runtime_error("section '" + section + "' is not an object");
            for (const auto& [key, value] : entries.items()) {
                if (section == "ints" && value.is_number_integer()) {
                    _values[key] = value.get<int>();
                } else if (section == "floats" && value.is_number()) {
                    _values[key] = value.get<float>();
                } else if (section == "strings" && value.is_string()) {
                    _values[key] = value.get<std::string>();
                } else {
                    throw std::runtime_error("bad value for '" + key + "' in '" + section + "'");
                }
            }
        }
    } catch (const std::exception& e) {
        // Entries read before the error are dropped too, so the defaults are never mixed with half
        // a file.
        _values.clear();
        _loadError = e.what();
        // Moving the file now keeps a later Save from overwriting it. The path stays empty if the
        // move fails.
        _movedAside = MoveAside(_file);
        Log::error("Preferences file {} is damaged ({}); kept aside as {}, using defaults", _file.string(), _loadError,
                   _movedAside.string());
    }
}

bool Preferences::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

// Types are not converted: a key stored as the float 2 yields the fallback here, just as a missing
// key does. The other getters follow the same rule.
int Preferences::GetInt(std::string_view key, int fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(fallback);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

// Equality includes the stored type, so replacing the int 1 with the float 1 is a change, while
// setting the same int again causes no write.
void Preferences::Put(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it != _values.end() && it->second == value) return;
    _values.insert_or_assign(std::string(key), std::move(value));
    _dirty = true;
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Put(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void Preferences::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

void Preferences::DeleteAll() {
    _values.clear();
    _dirty = true;
}

bool Preferences::Save() {
    // A store without a file reports success and stays in memory.
    if (!_dirty || _file.empty()) return true;
    ordered_json ints = ordered_json::object(), floats = ordered_json::object(), strings = ordered_json::object();
    for (const auto& [key, value] : _values) {
        if (const int* i = std::get_if<int>(&value)) ints[key] = *i;
        if (const float* f = std::get_if<float>(&value)) {
            // Shortest text that reads back as the same float.
            char buf[32];
            auto res = Engine::ToChars(buf, buf + sizeof buf, *f);
            // JSON numbers are written as doubles, and widening 0.1f directly would print
            // 0.10000000149011612. Going through the text "0.1" gives the double that prints as
            // 0.1.
            floats[key] = std::stod(std::string(buf, res.ptr));
        }
        if (const std::string* s = std::get_if<std::string>(&value)) strings[key] = *s;
    }
    ordered_json doc{{"ints", ints}, {"floats", floats}, {"strings", strings}};
    // The dirty flag survives a failed write, so the next Save tries again.
    if (!WriteFileAtomically(_file, doc.dump(2))) return false;
    _dirty = false;
    return true;
}

}  // namespace Engine
