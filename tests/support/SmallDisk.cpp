/*
 * Mounts a tmpfs of a given size and detaches it at the end. Where mounting fails nothing is
 * thrown, so a test has to check Mounted before it calls Fill, which would otherwise write to the
 * ordinary disk.
 */
#include "tests/support/SmallDisk.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace Brickvale::Testing {
namespace fs = std::filesystem;

namespace {
std::string Options(std::size_t bytes) { return "size=" + std::to_string(bytes) + ",mode=0777"; }
}  // namespace

SmallDisk::SmallDisk(const fs::path& mountPoint, std::size_t bytes) : _path(mountPoint), _bytes(bytes) {
    std::error_code ec;
    fs::create_directories(_path, ec);
    if (::mount("tmpfs", _path.c_str(), "tmpfs", 0, Options(bytes).c_str()) == 0)
        _mounted = true;
    else
        _why = std::string("no tmpfs can be mounted here: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH lets the unmount go through even with files still open.
    if (_mounted) ::umount2(_path.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() {
    std::ofstream out(_path / "filler", std::ios::binary | std::ios::app);
    const std::vector<char> block(4096, 'x');
    // The loop normally ends when a write fails on the full disk; twice the size is the upper
    // bound.
    for (std::size_t written = 0; written < _bytes * 2 && out; written += block.size()) out.write(block.data(), block.size());
}

void SmallDisk::FreeFiller() {
    std::error_code ec;
    fs::remove(_path / "filler", ec);
}

bool SmallDisk::SetReadOnly(bool readOnly) {
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", _path.c_str(), "tmpfs", flags, Options(_bytes).c_str()) == 0;
}

}  // namespace Brickvale::Testing
