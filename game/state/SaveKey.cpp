/*
 * Chooses the 16-byte key for the save files. ConfiguredSaveKey looks for a text setting, first in
 * the environment and then through KeyFromSettings, and hands it to ParseSaveKey. Without a
 * setting, or with one that does not parse, it returns BuiltInSaveKey.
 */
#include "game/state/SaveKey.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace Brickvale {

SaveKey BuiltInSaveKey() {
    // The text must have at least 16 characters, one for each key byte; after a change to any of
    // the first 16, saves written with the old key no longer decrypt.
    constexpr std::string_view text = "Brickvale-Save-K";
    SaveKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(text[i]);
    return key;
}

std::optional<SaveKey> ParseSaveKey(std::string_view hex) {
    if (hex.size() != 32) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    SaveKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int hi = nibble(hex[2 * i]);
        const int lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Two digits make a byte, the high one first: "1f" gives 1 * 16 + 15 = 31.
        key[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return key;
}

namespace {
std::optional<std::string> KeyFromSettings() {
    const auto file = Engine::ContentFolder() / "settings.json";
    std::ifstream in(file);
    if (!in) return std::nullopt;
    const auto settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) return std::nullopt;
    const auto it = settings.find("save_key");
    if (it == settings.end()) return std::nullopt;
    // A save_key of another type still counts as a setting, so ConfiguredSaveKey reports it
    // instead of treating it as absent.
    if (!it->is_string()) return std::string();
    return it->get<std::string>();
}
}  // namespace

SaveKey ConfiguredSaveKey() {
    std::optional<std::string> setting;
    std::string source;
    // An empty variable counts as unset; a malformed one does not fall back to settings.json.
    if (const char* env = std::getenv("BRICKVALE_SAVE_KEY"); env && *env) {
        setting = env;
        source = "BRICKVALE_SAVE_KEY";
    } else if ((setting = KeyFromSettings())) {
        source = "save_key in settings.json";
    }
    if (!setting) return BuiltInSaveKey();
    if (auto key = ParseSaveKey(*setting)) return *key;
    Engine::Log::error("The save key setting ({}) is not 32 hex digits; using the built-in key", source);
    return BuiltInSaveKey();
}

}  // namespace Brickvale
