#pragma once
#include <array>
#include <string>

#include "game/ui/PopupScreen.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Brickvale {

// The thanks after a rating: both buttons go home.
class ThankRatingPanel : public PopupScreen {
public:
    Engine::Button* _exit = nullptr;
    Engine::Button* _backOther = nullptr;

    void Awake() override;
    void OnChangeEnable() override;
    void OnEscape() override { GoHome(); }
    void GoHome();
};

// Asks for one to five stars; a high enough score opens the store page.
class RatingPanel : public PopupScreen {
public:
    std::array<Engine::GameObject*, 5> _highlightStars{};
    std::array<Engine::Button*, 5> _stars{};  // _starOne to _starFive
    Engine::Button* _ratingGame = nullptr;
    Engine::Button* _back = nullptr;
    ThankRatingPanel* _thankRatingPanel = nullptr;
    // The app's store listing.
    std::string StorePage;

    void Awake() override;
    void OnChangeEnable() override;
    void OnEscape() override { Back(); }

    void SelectStar(int stars);
    void Rate();
    void Back();
    [[nodiscard]] int AmountStarRating() const { return _amountStarRating; }

private:
    int _amountStarRating = 0;
};

}  // namespace Brickvale
