#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

// One keyframe of a transform track; rotations are Euler degrees so that
// hand-authored clips read naturally.
struct TransformKey {
    float time = 0.0f;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
};

// Keys for one object below the animated root, found by its name ("" is the root itself).
struct TransformTrack {
    std::string target;
    bool animatesPosition = true;
    bool animatesRotation = true;
    bool animatesScale = false;
    // Each span between two keys eases in and out instead of running at an
    // even pace, so a swing starts and stops softly.
    bool eased = false;
    std::vector<TransformKey> keys;  // sorted by time
};

struct ClipEvent {
    float time = 0.0f;  // seconds into the clip
    std::string function;
};

// A named animation: transform tracks, events at set times and an optional
// root rotation curve (yaw in degrees over time) for root motion.
struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    std::vector<TransformTrack> tracks;
    std::vector<ClipEvent> events;
    std::vector<glm::vec2> rootYaw;  // (time, yaw degrees), sorted by time

    // Interpolation between keys (linear, or eased where the track says so),
    // clamped outside them.
    TransformKey Sample(const TransformTrack& track, float time) const;
    float RootYawAt(float time) const;
};

}  // namespace Engine
