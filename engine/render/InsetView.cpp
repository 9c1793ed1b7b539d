#include "engine/render/InsetView.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

glm::mat4 InsetView::Projection() const {
    const float aspect = Size.y > 0.0f ? Size.x / Size.y : 1.0f;
    glm::mat4 shift(1.0f);
    shift[3][0] = Shift.x;  // x' = x + Shift.x * w, so after the divide x/w moves by Shift.x
    shift[3][1] = Shift.y;
    return shift * glm::perspectiveLH_NO(glm::radians(FieldOfView), aspect, NearClip, FarClip);
}

}  // namespace Engine
