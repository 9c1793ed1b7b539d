#include "engine/core/JsonText.h"

#include <cstring>

namespace Engine::Detail {

std::string JsonPath(const std::vector<JsonFrame>& frames) {
    std::string path;
    for (const JsonFrame& frame : frames) {
        if (frame.IsArray) {
            path += "[" + std::to_string(frame.Index) + "]";
        } else if (!frame.Key.empty()) {
            path += (path.empty() ? "" : ".") + frame.Key;
        }
    }
    return path;
}

std::string JsonReason(const char* what) {
    const char* tagEnd = std::strstr(what, "] ");
    return tagEnd && what[0] == '[' ? std::string(tagEnd + 2) : std::string(what);
}

}  // namespace Engine::Detail
