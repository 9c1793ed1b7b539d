#pragma once
#include "engine/core/Service.h"

namespace Brickvale {

// The game's master volume as the ad manager mutes and restores it. The audio
// engine provides it; with no audio there is nothing to mute.
class MasterVolume : public Engine::Service {
public:
    virtual void SetMasterVolume(float volume) = 0;
    [[nodiscard]] virtual float GetMasterVolume() const = 0;
};

}  // namespace Brickvale
