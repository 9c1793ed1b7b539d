#pragma once
// What the fuzz targets share: the fuzzer's bytes as text or as a file that a
// reader opens by path, and the game's own content for what a reader needs
// beside the file under test.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

namespace FuzzInput {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::filesystem::path ContentFolder() { return BRICKVALE_FUZZ_CONTENT_DIR; }

// A folder of this process alone, removed when the fuzzer exits. In memory
// where the machine has it: the readers' atomic writes sync to disk.
inline std::filesystem::path ScratchParent() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

class ScratchFolder {
public:
    ScratchFolder() : _path(ScratchParent() / ("brickvale-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

inline const std::filesystem::path& Scratch() {
    static const ScratchFolder folder;
    return folder.Path();
}

// Writes the bytes to `relative` under the scratch folder and returns its path.
inline std::filesystem::path WriteFile(const std::filesystem::path& relative, std::string_view bytes) {
    const auto file = Scratch() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// Readers log every refusal; at fuzzing speed that is only noise.
inline void Quiet() { spdlog::set_level(spdlog::level::off); }

// The first byte picks one of `count` readers; the rest is the input.
struct Choice {
    std::size_t Index = 0;
    std::string_view Rest;
};
inline Choice Choose(const std::uint8_t* data, std::size_t size, std::size_t count) {
    if (size == 0) return {0, {}};
    return {static_cast<std::size_t>(data[0]) % count, Text(data + 1, size - 1)};
}

}  // namespace FuzzInput
