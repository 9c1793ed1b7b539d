#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Service.h"
#include "engine/ui/AnimationCurve.h"

namespace Engine {

class GameObject;

enum class Ease { Linear, InBack, OutBack, InQuad, OutQuad, InOutQuad, Curve };

class Tweener;

// A started tween, to set its options right after starting it:
//   Tweener::Get().Scale(button, glm::vec3(1.2f), 0.1f).SetEase(Ease::OutBack).SetOnComplete(...);
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tweener* owner, std::uint64_t id) : _owner(owner), _id(id) {}
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetCurve(AnimationCurve curve);  // also sets Ease::Curve
    TweenHandle& SetOnComplete(std::function<void()> done);
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    [[nodiscard]] std::uint64_t Id() const { return _id; }
    [[nodiscard]] bool IsRunning() const;

private:
    Tweener* _owner = nullptr;
    std::uint64_t _id = 0;
};

// Scale, move and rotate tweens over tweeny, stepped once per frame after
// Update. A tween starts from the value the object has when its delay ends.
class Tweener : public Service {
public:
    Tweener();
    ~Tweener() override;
    void AfterUpdate() override;

    TweenHandle Scale(GameObject& object, glm::vec3 to, float seconds);
    // The anchored position of a UI object.
    TweenHandle MoveAnchored(GameObject& object, glm::vec2 to, float seconds);
    // World position; for UI objects the position in canvas space.
    TweenHandle Move(GameObject& object, glm::vec3 to, float seconds);
    TweenHandle MoveLocal(GameObject& object, glm::vec3 to, float seconds);
    // Local Euler angles in degrees.
    TweenHandle Rotate(GameObject& object, glm::vec3 eulerTo, float seconds);
    TweenHandle Value(GameObject& object, float from, float to, float seconds, std::function<void(float)> update);

    // Stops every tween of the object; their completion callbacks do not run.
    void Cancel(GameObject& object);
    void Cancel(std::uint64_t id);
    [[nodiscard]] bool IsTweening(const GameObject& object) const;
    [[nodiscard]] std::size_t ActiveCount() const;

    // Advances every tween by these many seconds (tests).
    void Step(float scaledSeconds, float realSeconds);

    static Tweener* Find();
    // The process's tweener (added on first use when no host installed one).
    static Tweener& Get();

private:
    friend class TweenHandle;
    struct Tween;
    enum class Kind { Scale, MoveAnchored, Move, MoveLocal, Rotate, Value };
    TweenHandle Start(GameObject& object, Kind kind, glm::vec3 to, float seconds);
    Tween* FindTween(std::uint64_t id);
    void ForgetObject(const GameObject* object);
    void Apply(Tween& t, float eased);
    void Begin(Tween& t);
    friend class TweenTracker;

    std::vector<std::unique_ptr<Tween>> _tweens;
    std::uint64_t _lastId = 0;
    bool _stepping = false;
};

// Applies an easing to a progress value 0..1 (overshooting for the back curves).
float ApplyEase(Ease ease, float t, const AnimationCurve* curve = nullptr);

}  // namespace Engine
