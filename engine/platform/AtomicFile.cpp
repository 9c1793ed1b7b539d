/*
 * Replaces a file in ordered steps: temporary file, complete write, flush, rename, flush of the
 * folder, and then a call to SaveWritten. The text overload only reinterprets its characters as
 * bytes and takes the same path. The writer's ".tmp-" plus decimal digits is also the pattern the
 * leftover sweep looks for, so the two must change together. MoveAside stands apart and only
 * renames.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/SaveSync.h"

namespace Engine {
namespace fs = std::filesystem;

bool WriteFileAtomically(const fs::path& target, std::span<const unsigned char> bytes) {
    std::error_code ec;
    // The result is not checked here; if the folder is still missing, the open below fails and
    // logs the reason.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::random_device rd;
    // The temporary sits beside the target because a rename cannot cross file systems. The random
    // number keeps two writers of one target apart.
    const fs::path temp = target.string() + ".tmp-" + std::to_string(rd());
    // The rename carries this mode along, so the finished file is readable and writable by its
    // owner only.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::error("Cannot write {}: {}", temp.string(), std::strerror(errno));
        return false;
    }
    std::size_t written = 0;
    // One write may accept fewer bytes than asked. If the first call takes 4096 of 10000, the next
    // starts at offset 4096 with 5904 left.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::error("Cannot write {}: {}", temp.string(), std::strerror(errno));
            ::close(fd);
            fs::remove(temp, ec);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The contents must reach the disk before the rename, or a crash could leave the target's name
    // on incomplete data.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Log::error("Cannot flush {}: {}", temp.string(), std::strerror(errno));
        fs::remove(temp, ec);
        return false;
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        Log::error("Cannot replace {}: {}", target.string(), std::strerror(errno));
        fs::remove(temp, ec);
        return false;
    }
    // Make the rename itself durable.
    if (target.has_parent_path()) {
        // The new contents are already in place here, so a folder that cannot be opened does not
        // turn the result into a failure.
        const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    SaveWritten();
    return true;
}

bool WriteFileAtomically(const fs::path& target, std::string_view text) {
    return WriteFileAtomically(
        target, std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

int RemoveLeftoverTemporaries(const fs::path& folder, std::chrono::seconds age) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;  // no folder, nothing left over
    // Taken from the file clock because last_write_time answers in that clock, whose epoch may
    // differ from the system clock's.
    const auto cutoff = fs::file_time_type::clock::now() - age;
    int removed = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& file = it->path();
        const std::string name = file.filename().string();
        const auto mark = name.rfind(".tmp-");
        // In "a.json.tmp-42" the mark is at 6 and the digits start at 11, so it matches. ".tmp-42"
        // has no name before the mark, "a.tmp-" has no digits and "a.tmp-4x" has a letter, so all
        // three stay.
        const bool temporary = mark != std::string::npos && mark > 0 && mark + 5 < name.size() &&
                               name.find_first_not_of("0123456789", mark + 5) == std::string::npos;
        if (!temporary || !it->is_regular_file(ec)) continue;
        const auto written = fs::last_write_time(file, ec);
        if (ec || written > cutoff) continue;
        // A false result without an error means the file had already gone, which is neither
        // counted nor logged.
        if (fs::remove(file, ec)) {
            ++removed;
            Log::info("Removed {}, left by an interrupted write", file.string());
        } else if (ec) {
            Log::warn("Cannot remove {}: {}", file.string(), ec.message());
        }
    }
    return removed;
}

fs::path MoveAside(const fs::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path aside = file.string() + ".damaged-" + stamp;
    // The stamp is only exact to the second and a rename would overwrite an existing file, so
    // further copies get "-1", "-2" and so on.
    for (int i = 1; fs::exists(aside); ++i) aside = file.string() + ".damaged-" + stamp + "-" + std::to_string(i);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        Log::error("Cannot move {} aside: {}", file.string(), ec.message());
        return {};
    }
    return aside;
}

}  // namespace Engine
