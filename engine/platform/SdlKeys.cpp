/*
 * Translates SDL keycodes and key names into the engine's Key values. Names are first resolved to
 * a keycode by SDL and then take the same path as key events' codes would, so both share one
 * table. Contiguous runs are mapped by offset and the rest one by one in the switch.
 */
#include "engine/platform/SdlKeys.h"

#include <SDL.h>

#include <string>

namespace Engine {

Key KeyFromSdlKeycode(int keycode) {
    // Relies on Key keeping its letters in unbroken alphabetical order, as SDL does. For SDLK_c
    // the offset from SDLK_a is 2, giving the value two after Key::A. The digit, function key and
    // numpad runs below need the same order in Key.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + keycode - SDLK_0);
    // F13 and above lie outside this run and end as Unknown.
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + keycode - SDLK_F1);
    // SDL places keypad 0 after keypad 9, so it cannot join this run and has its own case below.
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Numpad1) + keycode - SDLK_KP_1);
    switch (keycode) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        // Left and right modifiers stay distinct, so a caller that accepts either side must test
        // both.
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_LGUI: return Key::LeftMeta;
        case SDLK_RGUI: return Key::RightMeta;
        case SDLK_CAPSLOCK: return Key::CapsLock;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_LEFTBRACKET: return Key::LeftBracket;
        case SDLK_RIGHTBRACKET: return Key::RightBracket;
        case SDLK_BACKSLASH: return Key::Backslash;
        case SDLK_SEMICOLON: return Key::Semicolon;
        case SDLK_QUOTE: return Key::Quote;
        case SDLK_BACKQUOTE: return Key::Backquote;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SLASH: return Key::Slash;
        case SDLK_KP_0: return Key::Numpad0;
        case SDLK_KP_ENTER: return Key::NumpadEnter;
        case SDLK_KP_PLUS: return Key::NumpadPlus;
        case SDLK_KP_MINUS: return Key::NumpadMinus;
        case SDLK_KP_MULTIPLY: return Key::NumpadMultiply;
        case SDLK_KP_DIVIDE: return Key::NumpadDivide;
        case SDLK_KP_PERIOD: return Key::NumpadPeriod;
        // Keys without a counterpart end here, and KeyFromSdlName relies on this value to reject
        // them.
        default: return Key::Unknown;
    }
}

// "Space" becomes SDLK_SPACE and then Key::Space. The result is empty both for a name SDL does not
// know and for one it knows but Key lacks, such as "F13", so a returned key is never Unknown.
std::optional<Key> KeyFromSdlName(std::string_view name) {
    const SDL_Keycode code = SDL_GetKeyFromName(std::string(name).c_str());
    if (code == SDLK_UNKNOWN) return std::nullopt;
    const Key key = KeyFromSdlKeycode(code);
    if (key == Key::Unknown) return std::nullopt;
    return key;
}

}  // namespace Engine
