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

glm::vec2 InsetView::WindowPoint(glm::vec3 viewPoint) const {
    const glm::vec4 clip = Projection() * glm::vec4(viewPoint, 1.0f);
    const glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
    return {Min.x + (ndc.x + 1.0f) * 0.5f * Size.x, Min.y + (1.0f - ndc.y) * 0.5f * Size.y};
}

}  // namespace Engine
