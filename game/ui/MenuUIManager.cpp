/*
 * Plays the play button's bounce and chains it into loading the world, and takes the waiting panel
 * away after a fixed delay. Start sets up both: the click listener and the routine that waits.
 */
#include "game/ui/MenuUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Tween.h"
#include "game/state/Loader.h"

namespace Brickvale {
namespace {
// The designer's press curve; a plain ease-out if the file is unusable.
void ApplyButtonCurve(Engine::TweenHandle& tween) {
    // Static, so the file is read at the first press only; a failed load is remembered too, and
    // later presses keep the ease-out.
    static const std::optional<Engine::AnimationCurve> curve =
        Engine::LoadCurve(Engine::ContentFolder() / "ui" / "curves.json", "ButtonScale");
    if (curve) tween.SetCurve(*curve);
    else tween.SetEase(Engine::Ease::OutQuad);
}
}  // namespace

void MenuUIManager::Awake() {
    RegisterScreens();
    PushUIToStack(0);
}

void MenuUIManager::Start() {
    if (_playGameButton) _playGameButton->OnClick.AddListener([this] { PlayButtonBounce(); });
    StartRoutine(WaitForInitAds());
}

Engine::Routine MenuUIManager::WaitForInitAds() {
    co_await Engine::Wait(4.0);
    if (_initPanelWait) _initPanelWait->SetActive(false);
}

void MenuUIManager::PlayButtonBounce() {
    // Needs no null check, as only the listener added on this button leads here.
    Engine::GameObject& button = _playGameButton->GetGameObject();
    Engine::Tweener& tweens = Engine::Tweener::Get();
    Engine::TweenHandle grow = tweens.Scale(button, glm::vec3(1.2f), 0.1f);
    ApplyButtonCurve(grow);
    // Each step starts when the one before completes, so loading begins after both 0.1 tweens.
    grow.SetOnComplete([&button, &tweens] {
        Engine::TweenHandle shrink = tweens.Scale(button, glm::vec3(1.0f), 0.1f);
        ApplyButtonCurve(shrink);
        shrink.SetOnComplete([] { Loader::Load(Loader::Scene::World); });
    });
}

}  // namespace Brickvale
