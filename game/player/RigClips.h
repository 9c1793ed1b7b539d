/*
 * Small helpers that build animation clips in code: Swing makes a rotation track for one named
 * part, and Clip gathers such tracks under a name, a length and a loop flag.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"

namespace Brickvale {

// A track that turns one part of a box-built figure through keyed rotations.
inline Engine::TransformTrack Swing(std::string target, std::vector<std::pair<float, glm::vec3>> keys) {
    Engine::TransformTrack track;
    track.target = std::move(target);
    track.animatesPosition = false;
    // Position and scale are filled with neutral values, as only the rotation is meant to move.
    for (const auto& [time, rotation] : keys) track.keys.push_back({time, glm::vec3(0.0f), rotation, glm::vec3(1.0f)});
    return track;
}

inline std::shared_ptr<Engine::AnimationClip> Clip(std::string name, float length, bool loop,
                                                   std::vector<Engine::TransformTrack> tracks) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    clip->tracks = std::move(tracks);
    return clip;
}

}  // namespace Brickvale
