/*
 * Fills in the display settings at Awake, with a fixed height and a width that follows the
 * screen's shape.
 */
#include "game/building/Test.h"

#include "engine/core/Runtime.h"

namespace Brickvale {

void Test::Awake() {
    constexpr int Height = 480;
    const auto& screen = GetRuntime().Screen();
    const float aspect = screen.Height > 0 ? static_cast<float>(screen.Width) / static_cast<float>(screen.Height) : 16.0f / 9.0f;
    Display.TargetFrameRate = 60;
    Display.VSyncCount = -1;
    Display.DebugOverlay = false;
    Display.Height = Height;
    // A 1920 × 1080 screen gives a width of 853.
    Display.Width = static_cast<int>(aspect * static_cast<float>(Height));
    Display.FullScreen = true;
}

}  // namespace Brickvale
