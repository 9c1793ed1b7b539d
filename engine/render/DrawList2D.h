#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

// A texture made by the renderer. 0 is a 1x1 white texture, so untextured
// shapes are drawn with it and their vertex colour.
using TextureId = std::uint32_t;
constexpr TextureId kWhiteTexture = 0;

// Screen-space geometry in window pixels, origin at the top left.
struct Vertex2D {
    float x, y;
    float u, v;
    std::uint32_t rgba;  // 0xAABBGGRR, straight alpha
};

struct DrawCommand2D {
    TextureId texture = kWhiteTexture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clip = false;  // scissor to the rectangle below
    float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    bool alphaTexture = false;  // single-channel texture used as coverage (glyphs)
};

// Everything the UI draws in one frame, in order.
struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand2D> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // An axis-aligned rectangle of one colour over the whole texture (no command).
    void AddRect(float x0, float y0, float x1, float y1, std::uint32_t rgba) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({x0, y0, 0, 0, rgba});
        vertices.push_back({x1, y0, 1, 0, rgba});
        vertices.push_back({x1, y1, 1, 1, rgba});
        vertices.push_back({x0, y1, 0, 1, rgba});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
};

}  // namespace Engine
