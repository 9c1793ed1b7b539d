/*
 * Dims an area except for soft-edged holes around marked targets. Markers add or remove themselves
 * and set the dirty flag; the next late update or paint then copies their rectangles and radii
 * into a snapshot. Drawing, dimming and hit tests all read that snapshot, so a moved target has no
 * effect until the overlay is marked dirty again. Painting turns the snapshot into a
 * low-resolution mask texture and draws it as one quad.
 */
#include "engine/ui/HighlightOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIRenderer.h"

namespace Engine {
namespace {
constexpr int kMaskDownscale = 4;  // mask texels per canvas unit = 1/4

// Signed distance to the rounded outline: negative inside, positive outside. The radius is capped
// at half the shorter side. For a 100 by 40 rectangle and radius 24 it becomes 20; a point 10
// units right of the edge at mid-height gives q = (30, 0) and 30 - 20 = 10.
float RoundedRectDistance(glm::vec2 p, const Rect2D& r, float radius) {
    const glm::vec2 half = r.Size * 0.5f;
    radius = std::min(radius, std::min(half.x, half.y));
    const glm::vec2 q = glm::abs(p - r.Center()) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
}  // namespace

// Markers hold a plain pointer back to the overlay, so it is cleared here unless a marker has
// since been given another overlay.
HighlightOverlay::~HighlightOverlay() {
    for (HighlightMarker* m : _holes) {
        if (m->Overlay == this) m->Overlay = nullptr;
    }
    if (_textureMade) {
        if (Renderer* renderer = UIRenderer::FindRenderer()) renderer->DestroyTexture(_texture);
    }
}

void HighlightOverlay::AddHole(HighlightMarker* marker) {
    if (std::find(_holes.begin(), _holes.end(), marker) == _holes.end()) _holes.push_back(marker);
}

void HighlightOverlay::RemoveHole(HighlightMarker* marker) { std::erase(_holes, marker); }

float HighlightOverlay::DimAt(glm::vec2 p) const {
    // At least one canvas unit wide, which also keeps the division below away from zero.
    const float soft = std::max(1.0f, std::clamp(_appliedSmoothness, 0.0f, 1.0f) * MaxSoftness);
    float coverage = 1.0f;
    for (std::size_t i = 0; i < _holeRects.size(); ++i) {
        const float d = RoundedRectDistance(p, _holeRects[i], _holeRadii[i]);
        // Soft edge outside the hole: 0 at the hole's edge, 1 a softness away.
        const float t = std::clamp(d / soft, 0.0f, 1.0f);
        // The smallest coverage wins, so overlapping holes merge. With smoothness 0.5 and a
        // maximum of 120 the edge is 60 wide; 30 units out, t is 0.5 and the coverage 0.5.
        coverage = std::min(coverage, t * t * (3.0f - 2.0f * t));
    }
    return coverage;
}

// Reads through the marker pointers, so a marker must leave the list before it dies. Rectangles
// and radii are filled in step, because DimAt pairs them by index.
void HighlightOverlay::Rebuild() {
    _holeRects.clear();
    _holeRadii.clear();
    for (HighlightMarker* m : _holes) {
        _holeRects.push_back(m->HoleRect());
        _holeRadii.push_back(m->CornerRadius);
    }
    _appliedSmoothness = Smoothness;
    _dirty = false;
    _maskChanged = true;
}

void HighlightOverlay::LateUpdate() {
    if (_dirty) Rebuild();
}

// Tests the plain padded rectangles, ignoring corner radius and soft edge, so pointers also pass
// at a hole's dimmed corners.
bool HighlightOverlay::HitTest(const RectTransform& rect, glm::vec2 canvasPoint) const {
    if (!rect.ContainsCanvasPoint(canvasPoint)) return false;
    for (const Rect2D& hole : _holeRects) {
        if (hole.Contains(canvasPoint)) return false;
    }
    return true;
}

void HighlightOverlay::Paint(UIPainter& painter, const RectTransform& rect) {
    if (_dirty) Rebuild();
    Renderer* renderer = UIRenderer::FindRenderer();
    const Rect2D local = rect.LocalRect();
    if (_holeRects.empty() || !renderer) {
        painter.Quad(local, DrawColor());
        return;
    }
    // A 1920 by 1080 area gets a 480 by 270 mask; the lower bound of 1 keeps a tiny rectangle from
    // giving an empty texture.
    const int w = std::max(1, static_cast<int>(local.Size.x) / kMaskDownscale);
    const int h = std::max(1, static_cast<int>(local.Size.y) / kMaskDownscale);
    if (_maskChanged || w != _maskWidth || h != _maskHeight) {
        _mask.assign(static_cast<std::size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Texel centre in local space; texture rows run from the top down.
                const glm::vec2 localPoint{local.Min.x + (static_cast<float>(x) + 0.5f) * local.Size.x / static_cast<float>(w),
                                           local.Max().y - (static_cast<float>(y) + 0.5f) * local.Size.y / static_cast<float>(h)};
                const float dim = DimAt(rect.LocalToCanvasPoint(localPoint));
                _mask[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(std::lround(dim * 255.0f));
            }
        }
        // Compares with the size of the previous mask, so the stored size may only be updated
        // after this choice.
        if (_textureMade && w == _maskWidth && h == _maskHeight) {
            renderer->UpdateTexture(_texture, 0, 0, w, h, _mask);
        } else {
            if (_textureMade) renderer->DestroyTexture(_texture);
            _texture = renderer->CreateTexture(w, h, TextureFormat::R8, _mask, true);
            _textureMade = true;
        }
        _maskWidth = w;
        _maskHeight = h;
        _maskChanged = false;
    }
    painter.Quad(local, DrawColor(), _texture, {0, 0, 1, 1}, true);
}

// The padding applies on both sides: with 16, a target at (100, 100) sized 200 by 50 gives (84,
// 84) and 232 by 82.
Rect2D HighlightMarker::HoleRect() const {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return {};
    const Rect2D bounds = rect->CanvasBounds();
    return {bounds.Min - glm::vec2(Padding), bounds.Size + glm::vec2(2.0f * Padding)};
}

void HighlightMarker::SetHole() {
    if (!Overlay) return;
    Overlay->AddHole(this);
    Overlay->SetDirty();
}

void HighlightMarker::OnDisable() {
    if (!Overlay) return;
    Overlay->RemoveHole(this);
    Overlay->SetDirty();
}

// Keeps the overlay from holding a pointer to a destroyed marker, which Rebuild would follow.
void HighlightMarker::OnDestroy() {
    if (Overlay) Overlay->RemoveHole(this);
}

}  // namespace Engine
