/*
 * Turns UI shapes into the vertices, indices and draw commands of a DrawList2D. Begin sets the
 * matrix from a rectangle's local space to the window, and the shapes that follow go through it.
 * Each shape calls Use to continue or open a command, then adds vertices, then adds triangles that
 * are counted on that last command, so the order of these steps matters. The clip stack is read
 * when Use runs, so a clip change affects the shapes drawn after it.
 */
#include "engine/ui/UIPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace Engine {

// Red goes in the lowest byte and alpha in the highest, after clamping and rounding. For example
// (1, 0.5, 0, 1) gives bytes 255, 128, 0, 255, which is 0xFF0080FF.
std::uint32_t PackColor(glm::vec4 color) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(color.r) | (byte(color.g) << 8) | (byte(color.b) << 16) | (byte(color.a) << 24);
}

UIPainter::UIPainter(DrawList2D& list, const Canvas& canvas) : _list(list), _canvas(canvas) {}

// Canvas y grows upward and window y downward, so y is negated and shifted by the window height.
// With scale 2 and height 720, canvas point (10, 20) lands at (20, 680).
void UIPainter::Begin(const RectTransform& rect) {
    const float scale = _canvas.ScaleFactor();
    const float height = _canvas.WindowSize().y;
    glm::mat3 canvasToWindow(1.0f);
    canvasToWindow[0] = glm::vec3(scale, 0.0f, 0.0f);
    canvasToWindow[1] = glm::vec3(0.0f, -scale, 0.0f);
    canvasToWindow[2] = glm::vec3(0.0f, height, 1.0f);
    _localToWindow = canvasToWindow * rect.LocalToCanvas();
}

// Measures the local x axis alone, so under uneven scaling it reports the horizontal scale.
float UIPainter::PixelsPerUnit() const { return glm::length(glm::vec2(_localToWindow[0])); }

glm::vec2 UIPainter::ToWindow(glm::vec2 local) const { return glm::vec2(_localToWindow * glm::vec3(local, 1.0f)); }

// Compares with the last command only, because joining an earlier one would change the drawing
// order. A new command starts at the current end of the index list with a count of zero.
void UIPainter::Use(TextureId texture, bool alphaTexture) {
    const bool clip = !_clips.empty();
    const Clip c = clip ? _clips.back() : Clip{0, 0, 0, 0};
    if (!_list.commands.empty()) {
        const DrawCommand2D& last = _list.commands.back();
        const bool sameClip = last.clip == clip &&
                              (!clip || (last.clipX == c.x0 && last.clipY == c.y0 && last.clipW == c.x1 - c.x0 &&
                                         last.clipH == c.y1 - c.y0));
        if (last.texture == texture && last.alphaTexture == alphaTexture && sameClip) return;
    }
    DrawCommand2D cmd;
    cmd.texture = texture;
    cmd.alphaTexture = alphaTexture;
    cmd.firstIndex = static_cast<std::uint32_t>(_list.indices.size());
    cmd.clip = clip;
    if (clip) {
        cmd.clipX = c.x0;
        cmd.clipY = c.y0;
        // Nested clips that do not overlap leave x1 below x0. Clips 0..100 and 150..200 give
        // 150..100, and the width becomes 0 instead of -50.
        cmd.clipW = std::max(0.0f, c.x1 - c.x0);
        cmd.clipH = std::max(0.0f, c.y1 - c.y0);
    }
    _list.commands.push_back(cmd);
}

std::uint32_t UIPainter::AddVertex(glm::vec2 window, glm::vec2 uv, std::uint32_t rgba) {
    _list.vertices.push_back({window.x, window.y, uv.x, uv.y, rgba});
    return static_cast<std::uint32_t>(_list.vertices.size() - 1);
}

// Needs a preceding Use, as the three indices are counted on the last command.
void UIPainter::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    _list.indices.insert(_list.indices.end(), {a, b, c});
    _list.commands.back().indexCount += 3;
}

// The uv argument holds left, top, right, bottom. Corners run bottom-left, top-left, top-right,
// bottom-right, and uvs must keep the same order.
void UIPainter::Quad(const Rect2D& local, glm::vec4 color, TextureId texture, glm::vec4 uv, bool alphaTexture) {
    const glm::vec2 corners[4] = {local.Min, {local.Min.x, local.Max().y}, local.Max(), {local.Max().x, local.Min.y}};
    // uv rows: v = 0 at the top of the texture, the top of the rectangle.
    const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}};
    QuadCorners(corners, color, texture, uvs, alphaTexture);
}

void UIPainter::QuadCorners(const glm::vec2 local[4], glm::vec4 color, TextureId texture, const glm::vec2 uv[4],
                            bool alphaTexture) {
    // Leaves before Use, so an invisible shape does not split a batch.
    if (color.a <= 0.0f) return;
    Use(texture, alphaTexture);
    const std::uint32_t rgba = PackColor(color);
    std::uint32_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = AddVertex(ToWindow(local[i]), uv[i], rgba);
    Triangle(v[0], v[1], v[2]);
    Triangle(v[0], v[2], v[3]);
}

// Draws a solid fan around the centre and a thin rim that fades to transparent. The solid part
// stops half a window pixel inside the outline and the rim ends half a pixel outside it.
void UIPainter::RoundedRect(const Rect2D& local, float radius, glm::vec4 color) {
    if (color.a <= 0.0f) return;
    // At most half the shorter side, so opposite corners cannot overlap: a 100 by 20 bar with
    // radius 30 gets 10.
    radius = std::clamp(radius, 0.0f, std::min(local.Size.x, local.Size.y) * 0.5f);
    const float ppu = std::max(1e-4f, PixelsPerUnit());
    const float feather = 1.0f / ppu;  // one window pixel
    // One segment per two window pixels of radius, within 2..16; a 24 pixel radius gets 12.
    const int segments = std::clamp(static_cast<int>(radius * ppu * 0.5f), 2, 16);
    // Outline of the shape, counter-clockwise, inset by half the feather.
    std::vector<glm::vec2> inner;
    std::vector<glm::vec2> normals;
    // Top-right, top-left, bottom-left, bottom-right, matching the quarter turns that the angle
    // below runs through.
    const glm::vec2 centers[4] = {{local.Max().x - radius, local.Max().y - radius},
                                  {local.Min.x + radius, local.Max().y - radius},
                                  {local.Min.x + radius, local.Min.y + radius},
                                  {local.Max().x - radius, local.Min.y + radius}};
    const float r = std::max(0.0f, radius - feather * 0.5f);
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::radians(90.0f * static_cast<float>(corner) +
                                         90.0f * static_cast<float>(s) / static_cast<float>(segments));
            const glm::vec2 n(std::cos(a), std::sin(a));
            glm::vec2 c = centers[corner];
            // With no radius r is zero and cannot provide the inset, so the corner point itself is
            // moved inward.
            if (radius <= 0.0f) c = c + glm::sign(n) * (-feather * 0.5f) * glm::vec2(1.0f);
            inner.push_back(c + n * r);
            normals.push_back(n);
        }
    }
    Use(kWhiteTexture, false);
    const std::uint32_t solid = PackColor(color);
    // Keeps the colour and drops just the alpha, so the rim does not darken as it fades.
    const std::uint32_t clear = PackColor(glm::vec4(glm::vec3(color), 0.0f));
    const std::uint32_t center = AddVertex(ToWindow(local.Center()), {0.5f, 0.5f}, solid);
    const auto base = static_cast<std::uint32_t>(_list.vertices.size());
    const auto n = static_cast<std::uint32_t>(inner.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        // Solid and clear vertices alternate: point i is at base + 2 * i, its faded partner right
        // after it.
        AddVertex(ToWindow(inner[i]), {0.5f, 0.5f}, solid);
        AddVertex(ToWindow(inner[i] + normals[i] * feather), {0.5f, 0.5f}, clear);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        // Wraps to close the outline. The step from one corner's last point to the next corner's
        // first forms a straight side.
        const std::uint32_t j = (i + 1) % n;
        const std::uint32_t in0 = base + 2 * i, out0 = in0 + 1, in1 = base + 2 * j, out1 = in1 + 1;
        Triangle(center, in0, in1);
        Triangle(in0, out0, out1);
        Triangle(in0, out1, in1);
    }
}

void UIPainter::RadialFill(const Rect2D& local, float fraction, glm::vec4 color, TextureId texture, glm::vec4 uv,
                           bool round) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction <= 0.0f || color.a <= 0.0f) return;
    Use(texture, false);
    const std::uint32_t rgba = PackColor(color);
    // Maps a local point to the texture; the bottom edge takes uv.w and the top edge uv.y. The
    // size floor avoids dividing by zero.
    auto uvAt = [&](glm::vec2 p) {
        const glm::vec2 t = (p - local.Min) / glm::max(local.Size, glm::vec2(1e-6f));
        return glm::vec2(uv.x + (uv.z - uv.x) * t.x, uv.w + (uv.y - uv.w) * t.y);
    };
    const glm::vec2 c = local.Center();
    const glm::vec2 half = local.Size * 0.5f;
    // A full turn uses 64 steps and a quarter 16, with at least one for a tiny fraction.
    const int steps = std::max(1, static_cast<int>(std::ceil(fraction * 64.0f)));
    const std::uint32_t centre = AddVertex(ToWindow(c), uvAt(c), rgba);
    std::uint32_t previous = 0;
    for (int i = 0; i <= steps; ++i) {
        // With sine for x and cosine for y, angle zero points up and growing angles turn
        // clockwise.
        const float a = glm::two_pi<float>() * fraction * static_cast<float>(i) / static_cast<float>(steps);
        // Project the direction onto the rectangle's edge so the fill covers the corners.
        const glm::vec2 dir(std::sin(a), std::cos(a));
        // At 45 degrees both parts are about 0.707, so the scale is about 1.414 and the point
        // reaches the rectangle's corner.
        const float scale = round ? 1.0f : 1.0f / std::max(std::abs(dir.x), std::abs(dir.y));
        const glm::vec2 p = c + dir * scale * half;
        const std::uint32_t v = AddVertex(ToWindow(p), uvAt(p), rgba);
        if (i > 0) Triangle(centre, v, previous);
        previous = v;
    }
}

void UIPainter::NineSlice(const Rect2D& local, glm::vec4 border, glm::vec4 color, TextureId texture, glm::vec4 uv,
                          glm::vec2 textureSize) {
    // border: left, bottom, right, top in texture pixels, drawn at one local unit per pixel.
    const float xs[4] = {local.Min.x, local.Min.x + border.x, local.Max().x - border.z, local.Max().x};
    const float ys[4] = {local.Min.y, local.Min.y + border.y, local.Max().y - border.w, local.Max().y};
    // Texture coordinates per texture pixel. With uv 0..1 and a width of 64, a 16 pixel border
    // ends at u = 0.25.
    const glm::vec2 texel = (glm::vec2(uv.z - uv.x, uv.w - uv.y)) / glm::max(textureSize, glm::vec2(1.0f));
    const float us[4] = {uv.x, uv.x + border.x * texel.x, uv.z - border.z * texel.x, uv.z};
    // Runs from the bottom row to the top like ys, so v falls from uv.w to uv.y.
    const float vs[4] = {uv.w, uv.w - border.y * texel.y, uv.y + border.w * texel.y, uv.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Rect2D cell{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
            // Skips the cells of a zero border, and the middle ones when the borders use up the
            // whole rectangle.
            if (cell.Size.x <= 0.0f || cell.Size.y <= 0.0f) continue;
            Quad(cell, color, texture, {us[i], vs[j + 1], us[i + 1], vs[j]});
        }
    }
}

// Clips to the rectangle's window bounds cut by the enclosing clip. An empty result is still
// pushed, so each push needs its own PopClip.
void UIPainter::PushClip(const RectTransform& rect) {
    const Rect2D bounds = rect.WindowBounds(_canvas);
    Clip c{bounds.Min.x, bounds.Min.y, bounds.Max().x, bounds.Max().y};
    if (!_clips.empty()) {
        const Clip& outer = _clips.back();
        c = {std::max(c.x0, outer.x0), std::max(c.y0, outer.y0), std::min(c.x1, outer.x1), std::min(c.y1, outer.y1)};
    }
    _clips.push_back(c);
}

bool UIPainter::InsideClip(const RectTransform& rect) const {
    if (_clips.empty()) return true;
    const Rect2D bounds = rect.WindowBounds(_canvas);
    const glm::vec2 lo = bounds.Min, hi = bounds.Max();
    const Clip& c = _clips.back();
    // Touching edges count as inside, so a rectangle that ends exactly where the clip begins is
    // still drawn.
    return hi.x >= c.x0 && lo.x <= c.x1 && hi.y >= c.y0 && lo.y <= c.y1;
}

void UIPainter::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
}

}  // namespace Engine
