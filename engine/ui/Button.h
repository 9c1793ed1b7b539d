#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// Raises OnClick when a press that began on it is released over it.
class Button : public Selectable {
public:
    Event<> OnClick;
    void OnPointerClick(const PointerEventData&) override;
    // What a click does, for scripts and tests that press it directly.
    void Press();
};

}  // namespace Engine
