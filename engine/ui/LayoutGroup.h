#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class RectTransform;

// Lays out the active children of its object as a column, a row or a grid,
// from the top left, and can grow its own rectangle to fit them (a list's
// content inside a scroll view).
class LayoutGroup : public Component {
public:
    enum class Kind { Vertical, Horizontal, Grid };
    Kind Layout = Kind::Vertical;
    glm::vec4 Padding{0.0f};  // left, right, top, bottom
    glm::vec2 Spacing{0.0f};
    glm::vec2 CellSize{100.0f};  // grid cells
    int Columns = 0;             // grid: 0 fits as many as the width allows
    bool CenterChildren = false; // centre across the main axis
    bool FitContent = false;     // resize own rectangle along the main axis

    void Rebuild();
    void LateUpdate() override { Rebuild(); }
    void Start() override { Rebuild(); }
};

}  // namespace Engine
