#pragma once
#include <filesystem>
#include <string>

namespace Brickvale::Testing {

// SQLite's own verdict on a database file, opened read-only: "ok", the first
// problem it finds, or "unreadable" when it cannot even be asked.
std::string IntegrityOf(const std::filesystem::path& file);

}  // namespace Brickvale::Testing
