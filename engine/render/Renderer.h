#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/core/Service.h"
#include "engine/render/DrawList2D.h"

namespace Engine {

enum class TextureFormat : std::uint8_t { RGBA8, R8 };

// The drawing service. The OpenGL renderer draws; the null renderer of
// headless runs accepts everything and draws nothing.
class Renderer : public Service {
public:
    int Order() const override { return 1000; }  // renders after every other service

    virtual bool IsNull() const = 0;
    virtual TextureId CreateTexture(int width, int height, TextureFormat format, std::span<const std::uint8_t> pixels,
                                    bool smooth) = 0;
    virtual void UpdateTexture(TextureId texture, int x, int y, int width, int height,
                               std::span<const std::uint8_t> pixels) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    // Screen-space overlay drawn over the world this frame (the UI).
    virtual void SubmitOverlay(const DrawList2D& list) = 0;

    // Writes the last rendered frame as a PNG; false (logged) when it cannot.
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
};

}  // namespace Engine
