#pragma once

namespace Brickvale {

// Escape as a screen's way back: a press that began while the screen was
// shown counts once its key is released, so the key is up again before the
// world hears keys once more. Step once per frame while the screen is shown.
class EscapeKey {
public:
    // Forget a key already held when the screen appears: it belongs to what opened it.
    void Reset();
    // True on the frame the key comes up.
    bool Released();

private:
    bool _down = false;
    bool _armed = false;
};

// Whether an ad covers the screen (it takes the keys itself).
bool AdOnScreen();

}  // namespace Brickvale
