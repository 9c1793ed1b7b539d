/*
 * Finds the audio clip for a sound name from the content. A name the synthesiser lists is used
 * unchanged; otherwise SynthesisedName drops the variant number, maps the prefix to a clip family
 * and lets SurfaceFor choose a surface that exists. The result is handed to the audio system.
 */
#include "game/player/PlayerSoundClips.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"

namespace Brickvale {

namespace {

std::string SurfaceFor(std::string surface) {
    const auto& known = Engine::SurfaceNames();
    if (std::find(known.begin(), known.end(), surface) != known.end()) return surface;
    if (surface == "gravel" || surface == "glass") return "stone";
    if (surface == "wool") return "snow";
    return "stone";
}

// "footstep_grass_2" -> "footstep_grass": the variants share one synthesised clip.
std::string WithoutVariant(std::string_view name) {
    std::string s(name);
    const auto underscore = s.find_last_of('_');
    // At least one digit must follow the underscore, so "step_" and "footstep_grass" stay whole.
    if (underscore != std::string::npos && underscore + 1 < s.size() &&
        std::all_of(s.begin() + static_cast<std::ptrdiff_t>(underscore) + 1, s.end(),
                    [](unsigned char c) { return std::isdigit(c) != 0; })) {
        s.resize(underscore);
    }
    return s;
}

std::string SynthesisedName(std::string_view name) {
    const std::string base = WithoutVariant(name);
    auto after = [&](std::string_view prefix) { return SurfaceFor(base.substr(prefix.size())); };
    if (base.rfind("footstep_", 0) == 0) return "footstep_" + after("footstep_");
    if (base.rfind("landing_", 0) == 0) return "landing_" + after("landing_");
    if (base.rfind("land_", 0) == 0) return "landing_" + after("land_");
    // A jump borrows the footstep family: when wool is not a known surface, "jump_wool_3" becomes
    // "jump_wool" and then "footstep_snow".
    if (base.rfind("jump_", 0) == 0) return "footstep_" + after("jump_");
    if (base == "splash") return "water_splash";
    if (base == "swim") return "footstep_water";
    return base;
}

}  // namespace

Engine::ClipPtr FindSoundClip(Engine::AudioSystem* audio, std::string_view name) {
    if (!audio || name.empty()) return nullptr;
    static const std::vector<std::string> synthesised = Engine::SynthesisedClipNames();
    // Tested before any rewriting, so a listed name that ends in a number keeps it.
    const bool known = std::find(synthesised.begin(), synthesised.end(), name) != synthesised.end();
    return audio->Clip(known ? std::string(name) : SynthesisedName(name));
}

}  // namespace Brickvale
