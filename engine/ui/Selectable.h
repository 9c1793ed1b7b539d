#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

// The base of interactive widgets: the interactable flag and the looks of a
// press (darker, slightly smaller) and of the disabled state.
class Selectable : public Component, public PointerReceiver {
public:
    bool Interactable = true;
    Graphic* TargetGraphic = nullptr;  // tinted by the looks; found on the object if unset
    glm::vec4 NormalColor{1.0f};
    glm::vec4 PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float PressedScale = 0.94f;
    float FadeSeconds = 0.08f;
    // The name the owning screen holds this widget by (for --report); the
    // object's name if empty.
    std::string ReportName;

    unsigned AcceptedPointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override;

    [[nodiscard]] bool IsPressed() const { return _pressed && _inside; }
    [[nodiscard]] bool IsInteractable() const { return Interactable && IsActiveAndEnabled(); }
    // The label shown by the widget, if any (for --report).
    virtual std::string Label() const;
    const std::string& NameForReport() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

protected:
    bool _pressed = false;
    bool _inside = false;

private:
    void ApplyLook(bool instant);
    glm::vec4 _currentTint{1.0f};
    float _currentScale = 1.0f;
};

}  // namespace Engine
