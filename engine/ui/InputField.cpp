#include "engine/ui/InputField.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/FontLibrary.h"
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

void InputField::SetText(std::string text) {
    std::u32string chars = DecodeUtf8(text);
    if (CharacterLimit > 0 && chars.size() > static_cast<std::size_t>(CharacterLimit)) chars.resize(CharacterLimit);
    std::string clean;
    for (char32_t c : chars) {
        if (c != U'\n' && c != U'\r') clean += EncodeUtf8(c);
    }
    if (clean == _text) {
        Refresh();
        return;
    }
    _text = std::move(clean);
    Refresh();
    OnValueChanged.Invoke(_text);
}

void InputField::OnSelect() {
    if (!IsInteractable()) {
        if (auto* events = UIEventSystem::Find(); events && events->Focused() == this) events->SetFocus(nullptr);
        return;
    }
    _focused = true;
    _blink = 0.0f;
    if (Platform* platform = FindPlatform()) platform->StartTextInput();
    Refresh();
}

void InputField::OnDeselect() {
    if (!_focused) return;
    _focused = false;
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
    SetText(_text + std::string(text));
}

void InputField::OnKey(Key key) {
    if (!_focused) return;
    if (key == Key::Backspace && !_text.empty()) {
        std::u32string chars = DecodeUtf8(_text);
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
        TextComponent->SetText(_text);
        const bool caretOn = _focused && static_cast<int>(_blink * 2.0f) % 2 == 0;
        TextComponent->CaretByte = caretOn ? static_cast<int>(_text.size()) : -1;
    }
    if (Placeholder) Placeholder->GetGameObject().SetActive(_text.empty() && !_focused);
}

}  // namespace Engine
