/*
 * Pointer clicks and direct presses share one interactable check before OnClick.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    OnClick.Invoke();
}

}  // namespace Engine
