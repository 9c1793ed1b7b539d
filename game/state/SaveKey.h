#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace Brickvale {

// The AES-128 key shared by both save files.
using SaveKey = std::array<unsigned char, 16>;

// The key the game ships with; old saves were written with it.
SaveKey BuiltInSaveKey();

// 32 hex digits, or nothing for anything else.
std::optional<SaveKey> ParseSaveKey(std::string_view hex);

// The key this run uses: $BRICKVALE_SAVE_KEY, then "save_key" in
// content/settings.json, then the built-in key. A malformed setting is reported
// (never its value) and the built-in key is used.
SaveKey ConfiguredSaveKey();

}  // namespace Brickvale
