/*
 * Hashes names and looks up a layer's states by name or hash, giving the first match or null.
 */
#include "engine/anim/AnimatorController.h"

namespace Engine {

std::int32_t AnimatorHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        // The unsigned cast stops bytes above 127 from sign-extending into the upper bits.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

const AnimatorState* AnimatorLayer::Find(std::string_view state) const {
    for (const auto& s : states) {
        if (s.name == state) return &s;
    }
    return nullptr;
}

const AnimatorState* AnimatorLayer::FindByHash(std::int32_t hash) const {
    for (const auto& s : states) {
        if (AnimatorHash(s.name) == hash) return &s;
    }
    return nullptr;
}

}  // namespace Engine
