#pragma once
#include <vector>

#include "game/ui/PopupScreen.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Brickvale {

// The how-to-play pages: next and previous wrap around, and closing shrinks
// the panel into the play screen's guide button.
class Guild : public PopupScreen {
public:
    std::vector<Engine::GameObject*> _content;
    Engine::Button* _nextTo = nullptr;
    Engine::Button* _backToPrevious = nullptr;
    Engine::Button* _goBack = nullptr;
    Engine::GameObject* _highlightPrevious = nullptr;
    Engine::GameObject* _highlightCurrent = nullptr;
    Engine::GameObject* _highlightNext = nullptr;
    Engine::Button* _guildButton = nullptr;
    Engine::GameObject* _backgroundFade = nullptr;

    static constexpr float CloseSeconds = 0.3f;

    void Awake() override;
    void OnChangeEnable() override;
    void OnEscape() override { GoBack(); }

    void Next();
    void Previous();
    void GoBack();
    [[nodiscard]] int CurrentContent() const { return _currentContent; }

private:
    void ShowPage(int page);
    void Highlight(bool previous, bool current, bool next);
    int _currentContent = 0;
    bool _shrinking = false;
};

}  // namespace Brickvale
