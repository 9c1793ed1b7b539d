/*
 * Pages through a list of panels and closes by shrinking towards a button. Awake activates page 0;
 * Next and Previous hide the current page, work out the wrapped index and the matching highlight,
 * and let ShowPage store and activate it. GoBack animates first and pops the screen when the
 * scaling ends; _shrinking bars a second close until OnChangeEnable resets it.
 */
#include "game/ui/Guild.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"

namespace Brickvale {

void Guild::Awake() {
    for (std::size_t i = 0; i < _content.size(); ++i)
        if (_content[i]) _content[i]->SetActive(i == 0);
    _currentContent = 0;
    OnTap(_nextTo, [this] { Next(); });
    OnTap(_backToPrevious, [this] { Previous(); });
    OnTap(_goBack, [this] { GoBack(); });
}

void Guild::OnChangeEnable() {
    _shrinking = false;
    if (_backgroundFade) _backgroundFade->SetActive(true);
    Engine::GameObject& panel = _panel ? *_panel : GetGameObject();
    // GoBack leaves the panel moved towards the button, so its position is reset before it is
    // shown again.
    if (auto* rect = panel.GetComponent<Engine::RectTransform>()) rect->AnchoredPosition = glm::vec2(0.0f);
    PopupScreen::OnChangeEnable();  // from scale 0.6 back to 1
}

// Does not hide the old page; callers do that first, while _currentContent still names it.
void Guild::ShowPage(int page) {
    _currentContent = page;
    if (page >= 0 && page < static_cast<int>(_content.size()) && _content[static_cast<std::size_t>(page)])
        _content[static_cast<std::size_t>(page)]->SetActive(true);
}

void Guild::Highlight(bool previous, bool current, bool next) {
    if (_highlightPrevious) _highlightPrevious->SetActive(previous);
    if (_highlightCurrent) _highlightCurrent->SetActive(current);
    if (_highlightNext) _highlightNext->SetActive(next);
}

void Guild::Next() {
    const int count = static_cast<int>(_content.size());
    if (count == 0) return;
    if (Engine::GameObject* page = _content[static_cast<std::size_t>(_currentContent)]) page->SetActive(false);
    int next = _currentContent + 1;
    // With three pages, 0 to 1 lights the current mark, 1 to 2 the next mark, and 2 wraps to 0 and
    // lights the previous mark.
    if (next >= count) {
        next = 0;
        Highlight(true, false, false);
    } else if (next == count - 1) {
        Highlight(false, false, true);
    } else {
        Highlight(false, true, false);
    }
    ShowPage(next);
}

void Guild::Previous() {
    const int count = static_cast<int>(_content.size());
    if (count == 0) return;
    if (Engine::GameObject* page = _content[static_cast<std::size_t>(_currentContent)]) page->SetActive(false);
    int previous = _currentContent - 1;
    if (previous < 0) {
        previous = count - 1;
        Highlight(false, false, true);
    } else if (previous == 0) {
        Highlight(true, false, false);
    } else {
        Highlight(false, true, false);
    }
    ShowPage(previous);
}

void Guild::GoBack() {
    if (_shrinking) return;
    _shrinking = true;
    if (DataManager* data = AwakeDataManager(); data && data->UserData.FirstTimePlayGame)
        data->UserData.FirstTimePlayGame = false;  // written with the next save
    if (_backgroundFade) _backgroundFade->SetActive(false);
    Engine::GameObject& panel = _panel ? *_panel : GetGameObject();
    Engine::Tweener& tweens = Engine::Tweener::Get();
    // An opening tween still running would fight the shrink over the panel's scale.
    tweens.Cancel(panel);
    // Towards the guide button, in the panel's own anchored frame.
    glm::vec2 target(0.0f);
    auto* rect = panel.GetComponent<Engine::RectTransform>();
    auto* canvas = GetGameObject().GetComponentInParent<Engine::Canvas>();
    // The target is the button's offset from the canvas centre: a button at (1800, 900) on a 1920
    // by 1080 canvas gives (840, 360). Without a button, rect or canvas it stays zero and the
    // panel shrinks in place.
    if (_guildButton && rect && canvas)
        if (auto* button = _guildButton->GetGameObject().GetComponent<Engine::RectTransform>())
            target = button->CanvasPosition() - canvas->CanvasSize() * 0.5f;
    tweens.MoveAnchored(panel, target, CloseSeconds).SetIgnoreTimeScale();
    tweens.Scale(panel, glm::vec3(0.0f), CloseSeconds).SetIgnoreTimeScale().SetOnComplete([this] {
        // Popping while another screen is on top would close that one instead.
        if (IsTop()) _uiManager->PopUIToStack();
    });
}

}  // namespace Brickvale
