/*
 * Creates an empty green label under the canvas, pins it to the top and stores its address in the
 * UIManager, through which the text can be set later.
 */
#include "game/ui/FrameCounter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/BasicWidgets.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStyle.h"
#include "game/ui/PlayScreenWidgets.h"

namespace Brickvale {

Engine::Text& AddFrameCounter(Engine::Scene& scene, Engine::GameObject& canvas, UIManager& ui) {
    Engine::Text& label = UIStyle::CreateLabel(scene, "FpsText", canvas, "", 26.0f, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f), {120.0f, 36.0f});
    // Taps pass through to whatever lies under the label.
    label.RaycastTarget = false;
    label.OutlineStyle = Engine::Text::Outline{UIStyle::Colors::Outline, 2.0f};
    PlayWidgets::Pin(*label.GetComponent<Engine::RectTransform>(), {0.5f, 1.0f}, {0.0f, -8.0f});
    ui._fpsText = &label;
    return label;
}

}  // namespace Brickvale
