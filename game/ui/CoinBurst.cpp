/*
 * Animates a group's child coins with overlapping tweens, all ignoring the time scale so a paused
 * game does not freeze them. Play resets each coin before queuing its tweens, so the same group
 * can be played again, and Duration must match the delays used there.
 */
#include "game/ui/CoinBurst.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"

namespace Brickvale {

void CoinBurst::Play(Engine::GameObject& group, const Engine::RectTransform* target) {
    group.SetActive(true);
    Engine::Tweener& tweens = Engine::Tweener::Get();
    std::uniform_real_distribution<float> spot(-Spread, Spread);
    std::uniform_int_distribution<int> angle(0, 359);
    // Without a target the coins fly to the canvas origin.
    const glm::vec2 destination = target ? target->CanvasPosition() : glm::vec2(0.0f);
    int k = 0;
    for (Engine::GameObject* coin : group.Children()) {
        const float delay = 0.1f * static_cast<float>(k++);
        // Drops tweens left from an earlier burst, which would otherwise fight the new ones.
        tweens.Cancel(*coin);
        const glm::vec2 at{spot(_random), spot(_random)};
        if (auto* rect = coin->GetComponent<Engine::RectTransform>()) rect->AnchoredPosition = at;
        coin->GetTransform().SetLocalPosition(glm::vec3(at, 0.0f));
        coin->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(angle(_random))});
        coin->GetTransform().SetLocalScale(glm::vec3(0.0f));
        tweens.Scale(*coin, glm::vec3(1.0f), 0.3f).SetDelay(delay).SetEase(Engine::Ease::OutBack).SetIgnoreTimeScale();
        tweens.Move(*coin, glm::vec3(destination, 0.0f), 0.8f)
            .SetDelay(delay + 0.5f)
            .SetEase(Engine::Ease::InBack)
            .SetIgnoreTimeScale();
        tweens.Rotate(*coin, glm::vec3(0.0f), 0.5f).SetDelay(delay + 0.5f).SetIgnoreTimeScale();
        tweens.Scale(*coin, glm::vec3(0.0f), 0.3f).SetDelay(delay + 1.3f).SetEase(Engine::Ease::OutBack).SetIgnoreTimeScale();
    }
}

// The last coin starts 0.1 s per predecessor late and ends 1.3 + 0.3 = 1.6 s later: 10 coins take
// 2.5 s, and zero or fewer give 1.6.
float CoinBurst::Duration(int coins) { return 0.1f * static_cast<float>(coins > 0 ? coins - 1 : 0) + 1.6f; }

}  // namespace Brickvale
