/*
 * Shows the load progress each frame as a bar and a whole percentage.
 */
#include "game/ui/LoadingScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/state/Loader.h"

namespace Brickvale {

void LoadingScreen::LateUpdate() {
    float progress = Progress ? Progress() : Loader::GetLoadingProgress();
    // std::clamp would let NaN through, and casting that to int is undefined. The cast below
    // truncates, so 0.999 shows as 99%.
    progress = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    if (_progressBar) _progressBar->SetValue(progress);
    if (_progressText) _progressText->SetText("加载中… " + std::to_string(static_cast<int>(progress * 100.0f)) + "%");
}

}  // namespace Brickvale
