#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace Engine {
class Slider;
class Text;
}  // namespace Engine

namespace Brickvale {

// The loading scene's bar and percentage, following the loader's background load.
class LoadingScreen : public Engine::Component {
public:
    Engine::Slider* _progressBar = nullptr;
    Engine::Text* _progressText = nullptr;
    // Where the progress comes from; the scene loader unless a test swaps it.
    std::function<float()> Progress;

    // After every Update, so the loader's state of this frame shows.
    void LateUpdate() override;
};

}  // namespace Brickvale
