#include "engine/ui/UIRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UITree.h"

namespace Engine {

UIRenderer::UIRenderer() = default;
UIRenderer::~UIRenderer() {
    // The renderer may have been shut down first.
    if (_fonts) _fonts->DropTexture(FindRenderer());
}

UIRenderer* UIRenderer::Find() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->Services().Get<UIRenderer>() : nullptr;
}

Renderer* UIRenderer::FindRenderer() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->Services().Get<Renderer>() : nullptr;
}

FontLibrary& UIRenderer::Fonts() {
    if (!_fonts) _fonts = std::make_unique<FontLibrary>();
    return *_fonts;
}

const DrawList2D& UIRenderer::BuildFrame() {
    _list.Clear();
    Runtime* runtime = Runtime::Current();
    if (!runtime) return _list;
    Renderer* renderer = FindRenderer();
    FontLibrary& fonts = Fonts();
    const TextureId atlas = fonts.SyncTexture(renderer);
    for (Canvas* canvas : RootCanvases(*runtime)) {
        UIPainter painter(_list, *canvas);
        painter.Fonts = &fonts;
        painter.FontTexture = atlas;
        std::vector<RectTransform*> clips;
        for (const UIDrawItem& item : CollectDrawItems(*canvas)) {
            // Re-open the clip chain this item needs.
            std::size_t common = 0;
            while (common < clips.size() && common < item.Masks.size() && clips[common] == item.Masks[common]) ++common;
            while (clips.size() > common) {
                painter.PopClip();
                clips.pop_back();
            }
            for (std::size_t i = common; i < item.Masks.size(); ++i) {
                painter.PushClip(*item.Masks[i]);
                clips.push_back(item.Masks[i]);
            }
            // Rows scrolled out of a list cost nothing (text outlines and shadows reach
            // a little past the rectangle, but the clip cuts them anyway).
            if (!item.Masks.empty() && !painter.InsideClip(*item.Rect)) continue;
            painter.Begin(*item.Rect);
            item.Widget->Paint(painter, *item.Rect);
        }
    }
    fonts.SyncTexture(renderer);  // glyphs first used this frame
    return _list;
}

void UIRenderer::Render() {
    Renderer* renderer = FindRenderer();
    // Headless runs lay out and route events but draw nothing.
    if (!renderer || renderer->IsNull()) return;
    BuildFrame();
    renderer->SubmitOverlay(_list);
}

}  // namespace Engine
