#pragma once
#include <chrono>
#include <filesystem>
#include <span>
#include <string_view>

namespace Engine {

// Writes to a temporary file beside the target, flushes it to disk and renames
// it over the target, so a crash leaves either the old file or the new one.
// Returns false (and logs why) on failure; the old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const unsigned char> bytes);
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text);

// Removes what interrupted writes left in the folder: "<name>.tmp-<digits>"
// files last written more than `age` ago (younger ones may be a write in
// progress). Returns how many went; failures are logged and skipped.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                              std::chrono::seconds age = std::chrono::seconds(60));

// Renames a damaged file to "<name>.damaged-YYYYMMDD-HHMMSS" in the same folder
// and returns the new path (empty on failure).
std::filesystem::path MoveAside(const std::filesystem::path& file);

}  // namespace Engine
