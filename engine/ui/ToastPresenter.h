#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Service.h"

namespace Engine {

class Image;
class Runtime;
class Text;

// A short message at the bottom of the screen, the way a phone shows a toast:
// it fades in, stays a few seconds and fades out. Lives in the persistent
// scene, so a toast raised while a scene loads is still read after the load.
class ToastView : public Component {
public:
    static constexpr double kSeconds = 3.5;  // a long toast
    static constexpr double kFadeSeconds = 0.3;

    Image* Panel = nullptr;
    Text* Label = nullptr;

    void Show(std::string message);
    [[nodiscard]] const std::string& Message() const;
    // 0 hidden .. 1 fully shown.
    [[nodiscard]] float Opacity() const { return _opacity; }

    void Update() override;

private:
    void Fit();
    void Apply();
    double _shownAt = 0.0;
    float _opacity = 0.0f;
};

// Paints the platform's toasts: each new one replaces the one on screen.
class ToastPresenter : public Service {
public:
    explicit ToastPresenter(Runtime& runtime) : _runtime(runtime) {}
    void AfterLateUpdate() override;

    // The toast on screen, if one was ever shown.
    [[nodiscard]] ToastView* View() const;

private:
    ToastView& EnsureView();
    Runtime& _runtime;
    std::uint64_t _shownCount = 0;
};

}  // namespace Engine
