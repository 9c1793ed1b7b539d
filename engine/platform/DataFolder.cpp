/*
 * Works out where the program writes its data and where it reads content and fonts. The data
 * folder comes from the caller or the environment and is created on demand, while the read-only
 * folders are found by probing candidates in order for a known file. Nothing is cached, so each
 * lookup consults the environment and disk again, and SetContentFolder affects only later
 * ContentFolder calls.
 */
#include "engine/platform/DataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace Engine {
namespace fs = std::filesystem;

namespace {
// Empty means no override.
fs::path g_contentOverride;

// If the link cannot be read the result is empty, and the candidates built from it become relative
// to the working directory.
fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// A candidate counts only if it contains the probe file, so an existing but unrelated folder is
// passed over. Empty candidates are skipped, since the probe would otherwise be looked up in the
// working directory.
fs::path FirstExisting(std::initializer_list<fs::path> candidates, const char* probe) {
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (!c.empty() && fs::exists(c / probe, ec)) return c;
    }
    return {};
}
}  // namespace

// A variable that is set but empty is treated as unset.
fs::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "brickvale";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/brickvale";
    return fs::current_path() / "brickvale-data";
}

fs::path PrepareDataFolder(const std::optional<fs::path>& override) {
    const fs::path folder = override ? *override : DefaultDataFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        throw std::runtime_error("Cannot use the data folder " + folder.string() + ": " +
                                 (ec ? ec.message() : std::string("not a folder")));
    }
    // A relative override is fixed to the current working directory now, so a later change of
    // directory does not move it.
    return fs::absolute(folder);
}

void SetContentFolder(fs::path folder) { g_contentOverride = std::move(folder); }

fs::path ContentFolder() {
    // The override is returned as given, without the probe.
    if (!g_contentOverride.empty()) return g_contentOverride;
    const char* env = std::getenv("BRICKVALE_CONTENT_DIR");
    const fs::path exe = ExecutableFolder();
    fs::path found = FirstExisting({env ? fs::path(env) : fs::path(), exe / "content", exe / "../share/brickvale/content",
                                    fs::path(BRICKVALE_DEFAULT_CONTENT_DIR)},
                                   "settings.json");
    // The built-in path is the answer even when its probe failed, so a returned folder may not
    // exist.
    return found.empty() ? fs::path(BRICKVALE_DEFAULT_CONTENT_DIR) : found;
}

fs::path FontFolder() {
    const char* env = std::getenv("BRICKVALE_FONT_DIR");
    const fs::path exe = ExecutableFolder();
    fs::path found = FirstExisting({env ? fs::path(env) : fs::path(), exe / "fonts", exe / "../share/brickvale/fonts",
                                    fs::path(BRICKVALE_DEFAULT_FONT_DIR)},
                                   "fa-solid-900.ttf");
    return found.empty() ? fs::path(BRICKVALE_DEFAULT_FONT_DIR) : found;
}

}  // namespace Engine
