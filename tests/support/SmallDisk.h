#pragma once
#include <filesystem>
#include <string>

namespace Brickvale::Testing {

// A small filesystem of its own (tmpfs) where the machine allows mounting
// one, so a test can fill it up or make it read-only for real.
class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& mountPoint, std::size_t bytes);
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk();
    [[nodiscard]] bool Mounted() const { return _mounted; }
    [[nodiscard]] const std::string& Why() const { return _why; }
    // Writes a filler file until the disk is full.
    void Fill();
    void FreeFiller();
    bool SetReadOnly(bool readOnly);

private:
    std::filesystem::path _path;
    std::size_t _bytes;
    bool _mounted = false;
    std::string _why;
};

}  // namespace Brickvale::Testing
