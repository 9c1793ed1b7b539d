/*
 * Works out a track's transform or the root yaw at a given time. Outside the keyed range the end
 * key holds; inside it, a binary search finds the surrounding pair to blend. Keys must be sorted
 * by time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace Engine {

TransformKey AnimationClip::Sample(const TransformTrack& track, float time) const {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const TransformKey& k) { return t < k.time; });
    // The early returns leave time strictly between the first and last key, so next is neither
    // begin nor end.
    const TransformKey& b = *next;
    const TransformKey& a = *(next - 1);
    const float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 0.0f;
    // Smoothstep: a quarter of the way, 0.25, becomes 0.0625 * 2.5 = 0.156.
    if (track.eased) f = f * f * (3.0f - 2.0f * f);
    TransformKey out;
    out.time = time;
    out.position = glm::mix(a.position, b.position, f);
    out.rotation = glm::mix(a.rotation, b.rotation, f);
    out.scale = glm::mix(a.scale, b.scale, f);
    return out;
}

float AnimationClip::RootYawAt(float time) const {
    if (rootYaw.empty()) return 0.0f;
    if (time <= rootYaw.front().x) return rootYaw.front().y;
    if (time >= rootYaw.back().x) return rootYaw.back().y;
    auto next = std::upper_bound(rootYaw.begin(), rootYaw.end(), time,
                                 [](float t, const glm::vec2& k) { return t < k.x; });
    const glm::vec2 b = *next;
    const glm::vec2 a = *(next - 1);
    const float f = b.x > a.x ? (time - a.x) / (b.x - a.x) : 0.0f;
    // Yaw is not wrapped, so keys of 0 and 360 give a full turn.
    return a.y + (b.y - a.y) * f;
}

}  // namespace Engine
