#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class Canvas;
class FontLibrary;

// Packs a colour (components 0..1) as the vertex format wants it.
std::uint32_t PackColor(glm::vec4 color);

// Builds UI geometry into a DrawList2D in window pixels. Shapes are given in
// the local space of one RectTransform; the painter carries them through the
// canvas into the window, batches by texture and applies the clip rectangle.
class UIPainter {
public:
    UIPainter(DrawList2D& list, const Canvas& canvas);

    FontLibrary* Fonts = nullptr;          // for text; null when none is loaded
    TextureId FontTexture = kWhiteTexture;  // the glyph atlas

    void Begin(const RectTransform& rect);  // local space of the shapes that follow
    float PixelsPerUnit() const;            // window pixels per local unit (for crisp text)

    void Quad(const Rect2D& local, glm::vec4 color, TextureId texture = kWhiteTexture,
              glm::vec4 uv = {0, 0, 1, 1}, bool alphaTexture = false);
    // Any convex quad in local space (corners counter-clockwise from bottom-left).
    void QuadCorners(const glm::vec2 local[4], glm::vec4 color, TextureId texture, const glm::vec2 uv[4],
                     bool alphaTexture);
    // A rounded rectangle with an anti-aliased edge one window pixel wide.
    void RoundedRect(const Rect2D& local, float radius, glm::vec4 color);
    // A fan from the centre covering `fraction` of a full turn clockwise from the top.
    // With `round` the fan follows the inscribed ellipse instead of the rectangle.
    void RadialFill(const Rect2D& local, float fraction, glm::vec4 color, TextureId texture = kWhiteTexture,
                    glm::vec4 uv = {0, 0, 1, 1}, bool round = false);
    void NineSlice(const Rect2D& local, glm::vec4 border, glm::vec4 color, TextureId texture, glm::vec4 uv,
                   glm::vec2 textureSize);

    // Clip rectangles in window pixels; nested clips intersect.
    void PushClip(const RectTransform& rect);
    void PopClip();
    // False when the rectangle lies wholly outside the current clip (nothing to draw).
    [[nodiscard]] bool InsideClip(const RectTransform& rect) const;

private:
    glm::vec2 ToWindow(glm::vec2 local) const;
    void Use(TextureId texture, bool alphaTexture);
    std::uint32_t AddVertex(glm::vec2 window, glm::vec2 uv, std::uint32_t rgba);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    struct Clip {
        float x0, y0, x1, y1;
    };
    DrawList2D& _list;
    const Canvas& _canvas;
    glm::mat3 _localToWindow{1.0f};
    std::vector<Clip> _clips;
};

}  // namespace Engine
