#pragma once
#include "engine/core/Component.h"

namespace Brickvale {

// Start-up display settings for model and noise experiments: a steady 60
// frames a second without vertical sync or the renderer's debug overlay, at
// a full-screen resolution 480 pixels high and as wide as the view's aspect
// asks. No shipped scene holds it, and the window layer has no such
// switches yet, so the settings are only worked out and kept here.
class Test : public Engine::Component {
public:
    struct DisplaySettings {
        int TargetFrameRate = 0;
        int VSyncCount = 0;
        bool DebugOverlay = true;
        int Width = 0;
        int Height = 0;
        bool FullScreen = false;
    };
    DisplaySettings Display;

    void Awake() override;
};

}  // namespace Brickvale
