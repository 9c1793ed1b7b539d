/*
 * Keeps the committed text and the IME composition apart and shows them joined in the text
 * component. Focus starts and stops the platform's text input, and events are ignored without it.
 * Typing and Backspace both go through the text setter, which enforces the rules for content and
 * reports changes.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

namespace Engine {
namespace {
Platform* FindPlatform() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->Services().Get<Platform>() : nullptr;
}
}  // namespace

std::size_t Utf8Length(std::string_view text) { return DecodeUtf8(text).size(); }

std::optional<Platform::TextInputArea> InputField::WindowArea() const {
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    if (!rect || !canvas) return std::nullopt;
    const Rect2D bounds = rect->WindowBounds(*canvas);
    return Platform::TextInputArea{static_cast<int>(bounds.Min.x), static_cast<int>(bounds.Min.y),
                                   static_cast<int>(bounds.Size.x), static_cast<int>(bounds.Size.y)};
}

// The limit counts characters, not bytes, and applies before line breaks are dropped: with a limit
// of 3, "a\nbc" is cut to "a\nb" and ends as "ab".
void InputField::SetText(std::string text) {
    std::u32string chars = DecodeUtf8(text);
    if (CharacterLimit > 0 && chars.size() > static_cast<std::size_t>(CharacterLimit)) chars.resize(CharacterLimit);
    std::string clean;
    for (char32_t c : chars) {
        if (c != U'\n' && c != U'\r') clean += EncodeUtf8(c);
    }
    if (clean == _text) {
        // Still refreshes, since the caller may have just cleared the composition. Listeners hear
        // only of real changes.
        Refresh();
        return;
    }
    _text = std::move(clean);
    Refresh();
    OnValueChanged.Invoke(_text);
}

void InputField::OnSelect() {
    if (!IsInteractable()) {
        // A field that cannot be used gives the focus straight back instead of opening text input.
        if (auto* events = UIEventSystem::Find(); events && events->Focused() == this) events->SetFocus(nullptr);
        return;
    }
    _focused = true;
    _blink = 0.0f;
    if (Platform* platform = FindPlatform()) {
        if (const auto area = WindowArea()) platform->SetTextInputArea(*area);
        platform->StartTextInput();
    }
    Refresh();
}

void InputField::OnDeselect() {
    // Makes a repeated call harmless: input is stopped and OnEndEdit raised once per focus.
    if (!_focused) return;
    _focused = false;
    _composition.clear();
    if (Platform* platform = FindPlatform()) platform->StopTextInput();
    Refresh();
    OnEndEdit.Invoke(_text);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (auto* events = UIEventSystem::Find(); events && events->Focused() == this) events->SetFocus(nullptr);
    _focused = false;
}

void InputField::OnTextInput(std::string_view text) {
    if (!_focused) return;
    // Committed text replaces what was being composed; keeping both would show it twice.
    _composition.clear();
    SetText(_text + std::string(text));
}

void InputField::OnTextEditing(std::string_view text) {
    if (!_focused) return;
    _composition = std::string(text);
    Refresh();
}

void InputField::OnKey(Key key) {
    // While the IME composes, Backspace and Enter are its keys.
    if (!_focused || !_composition.empty()) return;
    if (key == Key::Backspace && !_text.empty()) {
        std::u32string chars = DecodeUtf8(_text);
        // Removes a whole character rather than a byte, so a three-byte Chinese character goes in
        // one step.
        chars.pop_back();
        std::string shorter;
        for (char32_t c : chars) shorter += EncodeUtf8(c);
        SetText(std::move(shorter));
    } else if (key == Key::Enter || key == Key::NumpadEnter || key == Key::Escape) {
        if (auto* events = UIEventSystem::Find()) events->SetFocus(nullptr);
        else OnDeselect();
    }
}

void InputField::Update() {
    Selectable::Update();
    if (_focused) {
        _blink += GetTime().UnscaledDeltaTime;
        Refresh();
    }
}

void InputField::Refresh() {
    if (TextComponent) {
        TextComponent->SetText(_text + _composition);
        // The caret toggles every half second: 0.3 s gives 0 and shows it, 0.7 s gives 1 and hides
        // it. Focusing resets the timer, so it starts visible.
        const bool caretOn = _focused && static_cast<int>(_blink * 2.0f) % 2 == 0;
        TextComponent->CaretByte = caretOn ? static_cast<int>(_text.size() + _composition.size()) : -1;
    }
    if (Placeholder) Placeholder->GetGameObject().SetActive(_text.empty() && _composition.empty() && !_focused);
}

}  // namespace Engine
