#pragma once
#include <stb/stb_image.h>

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <vector>

namespace Brickvale::Testing {

// A PNG read back as RGBA rows from the top, for sampling screenshots.
struct PngImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    glm::ivec3 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// Empty (width 0) when the file cannot be read.
inline PngImage LoadPng(const std::filesystem::path& file) {
    PngImage p;
    int channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 4);
    if (!data) return p;
    p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

}  // namespace Brickvale::Testing
