#pragma once
#include <filesystem>
#include <optional>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace Engine {

// A texture read from a PNG file and its size in pixels.
struct PngTexture {
    TextureId Texture = kWhiteTexture;
    glm::ivec2 Size{0};
};

// Uploads the PNG at `file` as an RGBA texture; none (logged) when the file
// is missing or no image.
std::optional<PngTexture> LoadPngTexture(Renderer& renderer, const std::filesystem::path& file, bool smooth = true);

}  // namespace Engine
