/*
 * Arranges the active children of a rectangle in a grid, a column or a row. Each pass collects the
 * children, then walks them with positions measured from the parent's top left, y downward.
 * Optionally the parent is resized to its content at the end.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LayoutGroup::Rebuild() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> children;
    for (GameObject* child : GetGameObject().Children()) {
        if (!child->ActiveSelf() || child->DestroyPending()) continue;
        if (auto* r = child->GetComponent<RectTransform>()) children.push_back(r);
    }
    const float left = Padding.x, right = Padding.y, top = Padding.z, bottom = Padding.w;
    Rect2D box = self->LocalRect();

    // Children are placed by their top-left corner, measured from our top left.
    auto place = [&](RectTransform* child, glm::vec2 size, float x, float y) {
        child->AnchorMin = child->AnchorMax = {0.0f, 1.0f};
        child->SetSize(size);
        // Converts a top-left corner into a pivot position with y upward. A 100 by 40 child with a
        // centred pivot at x 10, y 20 lands at (60, -40).
        child->AnchoredPosition = {x + size.x * child->Pivot.x, -y - size.y * (1.0f - child->Pivot.y)};
    };

    if (Layout == Kind::Grid) {
        const float inner = box.Size.x - left - right;
        int columns = Columns;
        // The last column needs no spacing after it, hence the extra spacing in the numerator:
        // width 320, cells of 100 and spacing 10 give 330 / 110 = 3.
        if (columns <= 0) columns = std::max(1, static_cast<int>(std::floor((inner + Spacing.x) / (CellSize.x + Spacing.x))));
        // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows, and no children give 0.
        const int rows = static_cast<int>((children.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
        const float used = static_cast<float>(columns) * CellSize.x + static_cast<float>(columns - 1) * Spacing.x;
        const float startX = left + (CenterChildren ? std::max(0.0f, (inner - used) * 0.5f) : 0.0f);
        for (std::size_t i = 0; i < children.size(); ++i) {
            const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
            place(children[i], CellSize, startX + static_cast<float>(c) * (CellSize.x + Spacing.x),
                  top + static_cast<float>(r) * (CellSize.y + Spacing.y));
        }
        if (FitContent) {
            const float height = top + bottom + static_cast<float>(rows) * CellSize.y +
                                 static_cast<float>(std::max(0, rows - 1)) * Spacing.y;
            self->SetSize({box.Size.x, height});
        }
        return;
    }

    const bool vertical = Layout == Kind::Vertical;
    float cursor = vertical ? top : left;
    for (RectTransform* child : children) {
        const glm::vec2 size = child->Size();
        if (vertical) {
            const float inner = box.Size.x - left - right;
            // Not clamped, so a child wider than the inner width sticks out equally on both sides.
            const float x = left + (CenterChildren ? (inner - size.x) * 0.5f : 0.0f);
            place(child, size, x, cursor);
            cursor += size.y + Spacing.y;
        } else {
            const float inner = box.Size.y - top - bottom;
            const float y = top + (CenterChildren ? (inner - size.y) * 0.5f : 0.0f);
            place(child, size, cursor, y);
            cursor += size.x + Spacing.x;
        }
    }
    // Takes back the spacing added after the last child. Top 10, two children 40 tall and spacing
    // 5 reach 100, then 95. Without children there is none to remove.
    if (!children.empty()) cursor -= vertical ? Spacing.y : Spacing.x;
    if (FitContent) {
        if (vertical) self->SetSize({box.Size.x, cursor + bottom});
        else self->SetSize({cursor + right, box.Size.y});
    }
}

}  // namespace Engine
