#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class Canvas;
class Graphic;
class RectTransform;
class Runtime;

// Clips the drawing and the pointer hits of its children to its rectangle
// (the viewport of a scroll view).
class RectMask : public Component {};

// The root canvases of the active and persistent scenes, lowest SortOrder first.
std::vector<Canvas*> RootCanvases(Runtime& runtime);

// One graphic in drawing order, with the masks that clip it.
struct UIDrawItem {
    class Graphic* Widget = nullptr;
    RectTransform* Rect = nullptr;
    std::vector<RectTransform*> Masks;
};

// Every active, enabled graphic of a canvas in drawing order (parents before
// children, siblings in order).
std::vector<UIDrawItem> CollectDrawItems(Canvas& canvas);

}  // namespace Engine
