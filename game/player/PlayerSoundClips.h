#pragma once
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Engine {
class AudioSystem;
}

namespace Brickvale {

// The clip behind a voxel type's sound name ("land_grass", "footstep_wood_2",
// "jump_sand", "splash"). Names the synthesiser knows come as they are; the
// content's names map onto its surfaces, a surface it lacks onto the closest
// one. Null only for an empty name or without an audio system.
Engine::ClipPtr FindSoundClip(Engine::AudioSystem* audio, std::string_view name);

}  // namespace Brickvale
