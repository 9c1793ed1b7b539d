#pragma once
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Engine {

// The smallest text, slider and button the game's HUD binds to; the UI
// toolkit's drawn widgets take their place.
class Text : public Component {
public:
    void SetText(std::string text) { _text = std::move(text); }
    const std::string& GetText() const { return _text; }

private:
    std::string _text;
};

class Slider : public Component {
public:
    void SetValue(float value) { _value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
    float Value() const { return _value; }

private:
    float _value = 0.0f;
};

class Button : public Component {
public:
    bool Interactable = true;
    Event<> OnClick;
    // A press: ignored while not interactable.
    void Press() {
        if (Interactable && IsActiveAndEnabled()) OnClick.Invoke();
    }
};

}  // namespace Engine
