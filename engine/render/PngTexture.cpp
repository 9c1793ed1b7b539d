/*
 * Decodes an image file with stb_image and uploads it through the renderer; the decoded pixels are
 * freed on every return path.
 */
#include "engine/render/PngTexture.h"

#include <stb/stb_image.h>

#include <memory>

#include "engine/core/Log.h"

namespace Engine {

std::optional<PngTexture> LoadPngTexture(Renderer& renderer, const std::filesystem::path& file, bool smooth) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, so the byte count below uses 4 and not
    // `channels`, which reports the file's own count.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.string().c_str(), &width, &height, &channels, 4),
                                                     stbi_image_free);
    if (!pixels || width <= 0 || height <= 0) {
        Log::warn("Cannot read image {}: {}", file.string(), stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return std::nullopt;
    }
    // Widened before multiplying, so a large image doesn't overflow int.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    PngTexture made;
    made.Texture = renderer.CreateTexture(width, height, TextureFormat::RGBA8, {pixels.get(), bytes}, smooth);
    made.Size = {width, height};
    return made;
}

}  // namespace Engine
