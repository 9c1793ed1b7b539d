#pragma once
#include <cstdint>

namespace Engine {

// Layers are 0..31 (GameObject::Layer); a mask has one bit per layer.
using LayerMask = std::uint32_t;
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

}  // namespace Engine
