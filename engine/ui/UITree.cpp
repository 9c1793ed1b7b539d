/*
 * Flattens a canvas's object tree into a list of graphics in drawing order. One depth-first walk
 * shares a single mask stack, and each item copies the stack as it stands at that moment, so later
 * pushes and pops leave it unchanged.
 */
#include "engine/ui/UITree.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {
void Collect(GameObject& object, std::vector<RectTransform*>& masks, std::vector<UIDrawItem>& out) {
    if (!object.ActiveSelf() || object.DestroyPending()) return;
    auto* rect = object.GetComponent<RectTransform>();
    if (rect) {
        for (Graphic* g : object.GetComponents<Graphic>()) {
            if (g->Enabled()) out.push_back({g, rect, masks});
        }
    }
    auto* mask = object.GetComponent<RectMask>();
    const bool clips = rect && mask && mask->Enabled();
    // An object's own graphics were recorded before this push, so a mask clips its descendants but
    // not itself. The matching pop keeps it off the object's siblings.
    if (clips) masks.push_back(rect);
    for (GameObject* child : object.Children()) Collect(*child, masks, out);
    if (clips) masks.pop_back();
}
}  // namespace

std::vector<Canvas*> RootCanvases(Runtime& runtime) {
    std::vector<Canvas*> canvases;
    for (Scene* scene : {&runtime.Scenes().PersistentScene(), &runtime.ActiveScene()}) {
        for (Canvas* c : scene->FindObjectsOfType<Canvas>()) {
            if (c->Enabled() && !c->GetGameObject().Parent()) canvases.push_back(c);
        }
    }
    // Stable, so canvases of equal SortOrder keep the order they were gathered in, persistent
    // scene first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
    return canvases;
}

std::vector<UIDrawItem> CollectDrawItems(Canvas& canvas) {
    std::vector<UIDrawItem> out;
    std::vector<RectTransform*> masks;
    // Collect looks only at each object's own flag, so inactive ancestors are ruled out here.
    if (canvas.GetGameObject().ActiveInHierarchy()) Collect(canvas.GetGameObject(), masks, out);
    return out;
}

}  // namespace Engine
