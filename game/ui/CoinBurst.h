#pragma once
#include <random>

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Brickvale {

// Coins fly from an effect group to a HUD balance: each child coin pops up
// at a random spot and angle, waits, swoops to the target and shrinks away,
// one 0.1 s after the other.
class CoinBurst {
public:
    static constexpr float Spread = 80.0f;

    // Plays on `group`'s children towards `target` (its position in the canvas).
    void Play(Engine::GameObject& group, const Engine::RectTransform* target);
    // How long a burst of `coins` coins lasts, in seconds.
    [[nodiscard]] static float Duration(int coins);

private:
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace Brickvale
