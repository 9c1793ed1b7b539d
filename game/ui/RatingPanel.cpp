/*
 * Handles the star rating popup and the thank-you popup that follows it. Tapping a star stores the
 * score and lights the stars, and Rate then shows the thanks whatever the score was. Only a score
 * that reaches the remotely configured minimum is recorded in the player's data and leads on to
 * the store page. Leaving either popup goes to the home screen through the UI manager instead of
 * popping one screen.
 */
#include "game/ui/RatingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "game/services/AppEventTracker.h"
#include "game/services/RemoteConfigControl.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
using POPUP = AppEventTracker::POPUP;
}

void ThankRatingPanel::Awake() {
    OnTap(_exit, [this] { GoHome(); });
    OnTap(_backOther, [this] { GoHome(); });
}

void ThankRatingPanel::OnChangeEnable() {
    // The base call clears the closing flag and pauses world input; without it a reopened popup
    // would lack both.
    PopupScreen::OnChangeEnable();
    AppEventTracker::PushActionOpenPopup(POPUP::POP_UP_NAME::_thank_rating, POPUP::ACTION_NAME::_open);
}

void ThankRatingPanel::GoHome() {
    if (_uiManager) _uiManager->GoHome();
}

void RatingPanel::Awake() {
    // Stars are indexed from 0 but rated from 1, so the first gives 1. The index is captured by
    // value, as the loop variable is gone by the time of a tap.
    for (int k = 0; k < static_cast<int>(_stars.size()); ++k) OnTap(_stars[static_cast<std::size_t>(k)], [this, k] { SelectStar(k + 1); });
    OnTap(_ratingGame, [this] { Rate(); });
    OnTap(_back, [this] { Back(); });
}

void RatingPanel::OnChangeEnable() {
    PopupScreen::OnChangeEnable();
    AppEventTracker::PushActionOpenPopup(POPUP::POP_UP_NAME::_rating, POPUP::ACTION_NAME::_open);
}

void RatingPanel::SelectStar(int stars) {
    // With 3 stars, indices 0, 1 and 2 light up and the rest go dark, so a lower second choice
    // also clears the extra ones.
    for (std::size_t i = 0; i < _highlightStars.size(); ++i)
        if (_highlightStars[i]) _highlightStars[i]->SetActive(static_cast<int>(i) < stars);
    _amountStarRating = stars;
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_rating, POPUP::BUTTON_NAME::_select_star_id,
                                     POPUP::ACTION_NAME::_click_button);
}

void RatingPanel::Rate() {
    AppEventTracker::PushActionPopup(POPUP::POP_UP_NAME::_rating, POPUP::BUTTON_NAME::_rate, POPUP::ACTION_NAME::_click_button);
    if (_uiManager && _thankRatingPanel) _uiManager->PushUIToStack(_thankRatingPanel->ID());
    // A score equal to the minimum passes. A lower one saves nothing, so the player isn't marked
    // as having rated.
    if (_amountStarRating < RemoteConfigControl::minRatingScore) return;
    if (DataManager* data = AwakeDataManager()) {
        data->SetUserRating(true);
        data->SavePlayerData();  // so a restart does not ask again
    }
    Engine::Runtime* runtime = Engine::Runtime::Current();
    auto* platform = runtime ? runtime->Services().Get<Engine::Platform>() : nullptr;
    // Checked left to right, so OpenUrl runs only with a platform and a page address; one warning
    // covers all three failures. The rating is already saved by then and stays saved.
    if (!platform || StorePage.empty() || !platform->OpenUrl(StorePage))
        Engine::Log::warn("Rating: the store page could not be opened");
}

void RatingPanel::Back() {
    if (_uiManager) _uiManager->GoHome();
}

}  // namespace Brickvale
