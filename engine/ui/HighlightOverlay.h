#pragma once
#include <vector>

#include "engine/render/DrawList2D.h"

#include "engine/ui/Graphic.h"

namespace Engine {

class HighlightMarker;

// A full-screen dimming layer with holes around marked targets. The mask is
// rebuilt only when marked dirty, so a change of Smoothness or of the holes
// shows after SetDirty(). Pointers pass through the holes and are stopped
// everywhere else.
class HighlightOverlay : public Graphic {
public:
    HighlightOverlay() { Color = {0.0f, 0.0f, 0.0f, 0.7f}; }
    ~HighlightOverlay() override;

    float Smoothness = 0.5f;  // 0..1: 1 soft edges, small values sharp
    float MaxSoftness = 120.0f;  // edge width in canvas units at Smoothness 1

    void SetDirty() { _dirty = true; }
    [[nodiscard]] bool IsDirty() const { return _dirty; }
    void AddHole(HighlightMarker* marker);
    void RemoveHole(HighlightMarker* marker);
    const std::vector<HighlightMarker*>& Holes() const { return _holes; }
    // The hole rectangles of the last rebuild, in canvas space.
    const std::vector<Rect2D>& HoleRects() const { return _holeRects; }
    float AppliedSmoothness() const { return _appliedSmoothness; }

    // Coverage of the dimming at a canvas point (0 inside a hole, 1 outside).
    float DimAt(glm::vec2 canvasPoint) const;

    void Paint(UIPainter& painter, const RectTransform& rect) override;
    bool HitTest(const RectTransform& rect, glm::vec2 canvasPoint) const override;
    void LateUpdate() override;

private:
    void Rebuild();
    std::vector<HighlightMarker*> _holes;
    std::vector<Rect2D> _holeRects;
    std::vector<float> _holeRadii;
    float _appliedSmoothness = 0.5f;
    bool _dirty = true;
    bool _maskChanged = true;
    std::vector<std::uint8_t> _mask;
    int _maskWidth = 0, _maskHeight = 0;
    TextureId _texture = kWhiteTexture;
    bool _textureMade = false;
};

// Put on a target: SetHole() opens a hole in the overlay around it; disabling
// the marker closes it again.
class HighlightMarker : public Component {
public:
    HighlightOverlay* Overlay = nullptr;
    float Padding = 16.0f;        // canvas units around the target
    float CornerRadius = 24.0f;
    void SetHole();
    void OnDisable() override;
    void OnDestroy() override;
    Rect2D HoleRect() const;  // canvas space
};

}  // namespace Engine
