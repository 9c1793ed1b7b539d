/*
 * Animates transforms and plain values over time, one step per update. Each start method appends a
 * tween and returns a handle with its id, through which delay, easing and callbacks are set
 * afterwards. Step uses up the delay, lets Begin read the start value, applies the eased mix and
 * finally runs the completion callback. Cancelling and finishing only mark a tween; marked ones
 * are erased when no step is looping over the list.
 */
#include "engine/ui/Tween.h"

#include <cstdint>  // tweeny needs it on GCC 12
#include <tweeny/tweeny.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Lives on every tweened object; when the object goes, so do its tweens.
class TweenTracker : public Component {
public:
    explicit TweenTracker(Tweener& tweener) : _tweener(&tweener) {}
    ~TweenTracker() override {
        // Looks the service up again because it may already be gone when objects are destroyed at
        // shutdown. The stored pointer is only compared, never followed.
        if (Tweener* t = Tweener::Find(); t == _tweener) t->ForgetObject(_object);
    }
    void Track(const GameObject* object) { _object = object; }

private:
    Tweener* _tweener;
    const GameObject* _object = nullptr;
};

struct Tweener::Tween {
    std::uint64_t id = 0;
    // Null once the object has been destroyed.
    GameObject* object = nullptr;
    Kind kind = Kind::Scale;
    // Two-dimensional moves use x and y, value tweens only x.
    glm::vec3 from{0.0f}, to{0.0f};
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    bool begun = false;
    bool ignoreTimeScale = false;
    // Also set when the tween finishes, so it means "ready to be erased".
    bool cancelled = false;
    Ease ease = Ease::Linear;
    std::optional<AnimationCurve> curve;
    std::function<void()> onComplete;
    std::function<void(float)> onValue;
    tweeny::tween<float> progress;
};

namespace {
constexpr float kBack = 1.70158f;
}

// The Back eases leave the range 0 to 1 on purpose: OutBack at 0.5 gives about 1.088, so a tween
// can pass its target before settling on it.
float ApplyEase(Ease ease, float t, const AnimationCurve* curve) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    // Both halves give 0.5 at t = 0.5, so the curve has no jump.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::Curve: return curve ? curve->Evaluate(t) : t;
    }
    return t;
}

Tweener::Tweener() = default;
// Defined here because the list owns its tweens through unique_ptr, and deleting them needs the
// complete Tween type.
Tweener::~Tweener() = default;

Tweener* Tweener::Find() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->Services().Get<Tweener>() : nullptr;
}

// Adds the service on first use; throws when no runtime is current.
Tweener& Tweener::Get() {
    if (Tweener* t = Find()) return *t;
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("tweens need a running game");
    return runtime->Services().Add<Tweener>();
}

TweenHandle Tweener::Start(GameObject& object, Kind kind, glm::vec3 to, float seconds) {
    auto tween = std::make_unique<Tween>();
    tween->id = ++_lastId;
    tween->object = &object;
    tween->kind = kind;
    tween->to = to;
    tween->duration = std::max(0.0f, seconds);
    // One tracker per object is enough, since it drops all of that object's tweens.
    TweenTracker* tracker = nullptr;
    for (const auto& c : object.Components()) {
        if ((tracker = dynamic_cast<TweenTracker*>(c.get()))) break;
    }
    if (!tracker) object.AddComponent<TweenTracker>(*this).Track(&object);
    const std::uint64_t id = tween->id;
    _tweens.push_back(std::move(tween));
    return {this, id};
}

TweenHandle Tweener::Scale(GameObject& object, glm::vec3 to, float seconds) {
    return Start(object, Kind::Scale, to, seconds);
}
TweenHandle Tweener::MoveAnchored(GameObject& object, glm::vec2 to, float seconds) {
    return Start(object, Kind::MoveAnchored, glm::vec3(to, 0.0f), seconds);
}
TweenHandle Tweener::Move(GameObject& object, glm::vec3 to, float seconds) {
    return Start(object, Kind::Move, to, seconds);
}
TweenHandle Tweener::MoveLocal(GameObject& object, glm::vec3 to, float seconds) {
    return Start(object, Kind::MoveLocal, to, seconds);
}
TweenHandle Tweener::Rotate(GameObject& object, glm::vec3 eulerTo, float seconds) {
    return Start(object, Kind::Rotate, eulerTo, seconds);
}
TweenHandle Tweener::Value(GameObject& object, float from, float to, float seconds, std::function<void(float)> update) {
    TweenHandle h = Start(object, Kind::Value, glm::vec3(to, 0.0f, 0.0f), seconds);
    // Cannot be null: Start has just added this id. The start value is set here because Begin
    // leaves value tweens alone.
    Tween* t = FindTween(h.Id());
    t->from = glm::vec3(from, 0.0f, 0.0f);
    t->onValue = std::move(update);
    return h;
}

Tweener::Tween* Tweener::FindTween(std::uint64_t id) {
    for (auto& t : _tweens) {
        if (t->id == id && !t->cancelled) return t.get();
    }
    return nullptr;
}

void Tweener::Cancel(GameObject& object) {
    // Only marks, as this may be called from a callback while Step is walking the list.
    for (auto& t : _tweens) {
        if (t->object == &object) t->cancelled = true;
    }
}

void Tweener::Cancel(std::uint64_t id) {
    if (Tween* t = FindTween(id)) t->cancelled = true;
}

void Tweener::ForgetObject(const GameObject* object) {
    for (auto& t : _tweens) {
        if (t->object == object) {
            t->cancelled = true;
            // The object is going away, so its address must not be followed again.
            t->object = nullptr;
        }
    }
    // Erasing during a step would shift the indices Step is using; it cleans up itself at the end.
    if (!_stepping) std::erase_if(_tweens, [](const auto& t) { return t->cancelled; });
}

bool Tweener::IsTweening(const GameObject& object) const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [&](const auto& t) { return t->object == &object && !t->cancelled; });
}

std::size_t Tweener::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return !t->cancelled; }));
}

// Runs after the delay, not when the tween is created, so a delayed tween starts from wherever the
// object is by then.
void Tweener::Begin(Tween& t) {
    t.begun = true;
    GameObject& o = *t.object;
    Transform& tr = o.GetTransform();
    switch (t.kind) {
    case Kind::Scale: t.from = tr.LocalScale(); break;
    case Kind::MoveAnchored:
        if (auto* r = o.GetComponent<RectTransform>()) t.from = glm::vec3(r->AnchoredPosition, 0.0f);
        break;
    case Kind::Move:
        if (auto* r = o.GetComponent<RectTransform>()) t.from = glm::vec3(r->CanvasPosition(), 0.0f);
        else t.from = tr.Position();
        break;
    case Kind::MoveLocal: t.from = tr.LocalPosition(); break;
    case Kind::Rotate: t.from = tr.LocalEulerAngles(); break;
    case Kind::Value: break;
    }
    // tweeny counts whole milliseconds: 0.25 seconds becomes 250, and a zero duration is raised to
    // 1.
    const auto ms = static_cast<std::uint32_t>(std::max(1.0f, std::round(t.duration * 1000.0f)));
    const Ease ease = t.ease;
    const AnimationCurve* curve = t.curve ? &*t.curve : nullptr;
    // Ease and curve are captured now, so they should be set before the tween's first step. The
    // curve pointer stays good when the list grows, because each tween has its own heap
    // allocation.
    t.progress = tweeny::from(0.0f).to(1.0f).during(ms).via([ease, curve](float p, float a, float b) {
        return a + (b - a) * ApplyEase(ease, p, curve);
    });
}

void Tweener::Apply(Tween& t, float eased) {
    GameObject& o = *t.object;
    Transform& tr = o.GetTransform();
    // Rotation mixes each angle separately: going from 350 to 10 passes through 180 instead of
    // taking the short way.
    const glm::vec3 v = t.from + (t.to - t.from) * eased;
    switch (t.kind) {
    case Kind::Scale: tr.SetLocalScale(v); break;
    case Kind::MoveAnchored:
        if (auto* r = o.GetComponent<RectTransform>()) r->AnchoredPosition = glm::vec2(v);
        break;
    case Kind::Move:
        if (auto* r = o.GetComponent<RectTransform>()) r->SetCanvasPosition(glm::vec2(v));
        else tr.SetPosition(v);
        break;
    case Kind::MoveLocal: tr.SetLocalPosition(v); break;
    case Kind::Rotate: tr.SetLocalEulerAngles(v); break;
    case Kind::Value:
        if (t.onValue) t.onValue(v.x);
        break;
    }
}

void Tweener::AfterUpdate() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    const Time& time = runtime->GetTime();
    Step(time.DeltaTime, time.UnscaledDeltaTime);
}

void Tweener::Step(float scaledSeconds, float realSeconds) {
    _stepping = true;
    // Tweens started by a completion callback wait for the next frame.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Callbacks may append tweens and reallocate the list, but this reference is to the heap
        // object and survives that.
        Tween& t = *_tweens[i];
        if (t.cancelled || !t.object) continue;
        float dt = t.ignoreTimeScale ? realSeconds : scaledSeconds;
        if (t.delay > 0.0f) {
            // Time left over from the delay goes into the animation: a delay of 0.010 and a step
            // of 0.016 start it 0.006 seconds in.
            const float used = std::min(t.delay, dt);
            t.delay -= used;
            dt -= used;
            if (t.delay > 0.0f) continue;
        }
        if (!t.begun) Begin(t);
        t.elapsed += dt;
        const float duration = std::max(t.duration, 1e-6f);
        const bool finished = t.elapsed >= duration;
        const auto ms = static_cast<std::uint32_t>(std::round(std::min(t.elapsed, duration) * 1000.0f));
        // The last step evaluates the ease at exactly 1, so the end value does not depend on
        // millisecond rounding.
        const float eased = finished ? ApplyEase(t.ease, 1.0f, t.curve ? &*t.curve : nullptr) : t.progress.seek(ms);
        Apply(t, eased);
        if (finished) {
            // Marked before the callback runs, so IsTweening no longer counts this tween there and
            // the callback can start a follow-up.
            t.cancelled = true;
            if (auto done = std::move(t.onComplete)) done();
        }
    }
    _stepping = false;
    std::erase_if(_tweens, [](const auto& t) { return t->cancelled; });
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Like the other setters, does nothing once the tween has finished or been cancelled, because
    // FindTween skips marked ones.
    if (auto* t = _owner ? _owner->FindTween(_id) : nullptr) t->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = _owner ? _owner->FindTween(_id) : nullptr) t->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetCurve(AnimationCurve curve) {
    if (auto* t = _owner ? _owner->FindTween(_id) : nullptr) {
        t->curve = std::move(curve);
        // The curve is only evaluated under this ease; a later SetEase would put it out of use.
        t->ease = Ease::Curve;
    }
    return *this;
}
TweenHandle& TweenHandle::SetOnComplete(std::function<void()> done) {
    if (auto* t = _owner ? _owner->FindTween(_id) : nullptr) t->onComplete = std::move(done);
    return *this;
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto* t = _owner ? _owner->FindTween(_id) : nullptr) t->ignoreTimeScale = ignore;
    return *this;
}
// Also true while the delay is still running.
bool TweenHandle::IsRunning() const { return _owner && _owner->FindTween(_id) != nullptr; }

}  // namespace Engine
