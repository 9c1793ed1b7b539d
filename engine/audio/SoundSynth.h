#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

// The game's sounds, synthesised at start: no recorded assets.
// Names: "click", "building_placed", "building_completed", "level_up", "coins",
// "block_place", "block_break", "water_splash", "music_loop", "out_of_reach",
// "cancel", and
// "footstep_<surface>" / "landing_<surface>" for each of SurfaceNames().
std::vector<std::string> SynthesisedClipNames();
const std::vector<std::string>& SurfaceNames();
// Null for an unknown name.
ClipPtr SynthesiseClip(const std::string& name);

}  // namespace Engine
