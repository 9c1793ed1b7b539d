#pragma once
#include <string>

#include <optional>

#include "engine/core/Event.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Text;

// A single-line text box. A tap focuses it and starts the platform's text
// input (with the IME for Chinese); typed text arrives as text events.
class InputField : public Selectable, public FocusReceiver {
public:
    Text* TextComponent = nullptr;
    Text* Placeholder = nullptr;  // shown while empty
    int CharacterLimit = 0;       // characters, 0 for none
    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    [[nodiscard]] bool IsFocused() const { return _focused; }
    std::string Label() const override { return _text; }

    void OnPointerClick(const PointerEventData&) override {}
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view text) override;
    void OnTextEditing(std::string_view text) override;
    // What the IME is composing, shown after the text until it is typed.
    [[nodiscard]] const std::string& Composition() const { return _composition; }
    void OnKey(Key key) override;
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    std::optional<Platform::TextInputArea> WindowArea() const;
    std::string _text;
    std::string _composition;
    bool _focused = false;
    float _blink = 0.0f;
};

// Number of characters in UTF-8 text.
std::size_t Utf8Length(std::string_view text);

}  // namespace Engine
