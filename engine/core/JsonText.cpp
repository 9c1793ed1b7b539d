/*
 * Checks JSON through nlohmann's SAX interface without building a document. The parser calls
 * PathTracker for every token, and the tracker keeps one frame for each open object or array. A
 * callback that returns false ends the parse, after Open or parse_error has written the path and
 * reason into the caller's error.
 */
#include "engine/core/JsonText.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Engine {
namespace {
using nlohmann::json;

// Follows where the parser is, so a failure can name the field.
class PathTracker {
public:
    PathTracker(JsonTextError& error, int maxDepth) : _error(error), _maxDepth(maxDepth) {}

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return Value(); }
    bool string(json::string_t&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool start_array(std::size_t) { return Open(true); }
    // The key stays until the next one replaces it, so an error just after a value still names
    // that value's field.
    bool key(json::string_t& k) {
        _frames.back().Key = k;
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        const bool range = e.id == 406;  // out_of_range: a number beyond a double
        _error = {Path(_frames.size()), (range ? "the number is out of range (" : "not valid JSON (") + Reason(e.what()) + ")"};
        return false;
    }

private:
    // One open container: Index is the position of the array element being read, Key the latest
    // key of an object.
    struct Frame {
        bool IsArray = false;
        std::size_t Index = 0;
        std::string Key;
    };

    // Runs after a value is complete, so Index already points at the element that comes next.
    bool Value() {
        if (!_frames.empty() && _frames.back().IsArray) ++_frames.back().Index;
        return true;
    }
    bool Open(bool isArray) {
        // With a limit of 64, the container that would be the 65th open level is refused.
        if (static_cast<int>(_frames.size()) >= _maxDepth) {
            // Where the nesting starts is what helps; a path of 64 levels does not.
            _error = {Path(2), "nested deeper than " + std::to_string(_maxDepth) + " levels"};
            return false;
        }
        _frames.push_back({isArray, 0, {}});
        return true;
    }
    bool Close() {
        _frames.pop_back();
        // A closed container is itself a finished value of its parent: after the inner array in
        // [[1], 2] the outer index becomes 1.
        return Value();
    }
    std::string Path(std::size_t levels) const {
        std::string path;
        for (std::size_t i = 0; i < std::min(levels, _frames.size()); ++i) {
            // An object at key biomes, an array at index 2 and an object at key top give
            // "biomes[2].top". An object with no key read yet adds nothing.
            const Frame& frame = _frames[i];
            if (frame.IsArray) {
                path += "[" + std::to_string(frame.Index) + "]";
            } else if (!frame.Key.empty()) {
                path += (path.empty() ? "" : ".") + frame.Key;
            }
        }
        return path;
    }
    // nlohmann's message without its "[json.exception...] " tag.
    static std::string Reason(const char* what) {
        const char* tagEnd = std::strstr(what, "] ");
        return tagEnd && what[0] == '[' ? std::string(tagEnd + 2) : std::string(what);
    }

    JsonTextError& _error;
    int _maxDepth;
    std::vector<Frame> _frames;
};
}  // namespace

bool CheckJsonText(std::string_view text, JsonTextError& error, int maxDepth) {
    PathTracker tracker(error, maxDepth);
    // Clears what an earlier call left, so error is empty after a success.
    error = {};
    return json::sax_parse(text.begin(), text.end(), &tracker);
}

}  // namespace Engine
