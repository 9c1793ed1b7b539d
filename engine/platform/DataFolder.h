#pragma once
#include <filesystem>
#include <optional>

namespace Engine {

// $XDG_DATA_HOME/brickvale, else ~/.local/share/brickvale, unless overridden.
std::filesystem::path DefaultDataFolder();
// Creates the folder if needed; throws std::runtime_error with a clear message if it cannot.
std::filesystem::path PrepareDataFolder(const std::optional<std::filesystem::path>& override);

// Where content/ and fonts are read from: $BRICKVALE_CONTENT_DIR, next to the
// executable, or the source tree the build came from.
std::filesystem::path ContentFolder();
std::filesystem::path FontFolder();
void SetContentFolder(std::filesystem::path folder);

}  // namespace Engine
