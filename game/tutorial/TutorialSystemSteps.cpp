// Steps 3 to 5 of the tutorial and its close: place a block, switch to
// hitting, hit a block, the reward.
#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/HighlightOverlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "game/player/PlayerManager.h"
#include "game/state/DataManager.h"
#include "game/state/Loader.h"
#include "game/state/TutorialMark.h"
#include "game/tutorial/TutorialSystem.h"
#include "voxel/binding/VoxelEnvironment.h"

namespace Brickvale {

// Runs as a routine and ends as soon as the prompt is faded in; the step itself stays open until
// the player's EventOnPlaceBlock reaches BlockPlaced. Without a player it stops before anything is
// reported or shown.
Engine::Routine TutorialSystem::PlaceBlockStep() {
    co_await Engine::Wait(0.1);
    AdsOff();
    if (Require(_toolbar, "_toolbar")) _toolbar->SetBlockToToolbar(1, 0);

    PlayerManager* player = Player();
    if (!Require(player, "the player")) co_return;
    const glm::vec3 position = player->GetTransform().Position();
    // The view is turned to a point 2 below and 4 ahead along +z, so the marked spot is in front
    // of the player whichever way the look step left the camera.
    player->_mouseLook.LookTargetNotInPlane(position + glm::vec3(0.0f, -2.0f, 4.0f), position);

    // Nearly halfway along that line of sight: from (10, 5, 10) the look target is (10, 3, 14) and
    // the marker lands at (10, 4.05, 12), close to the middle of the view.
    const glm::vec3 markerAt = position + glm::vec3(0.0f, -0.95f, 2.0f);
    ClearPlot(markerAt);
    Show(_highlightRangePlaceBlock, true);
    Show(_handAnimationPlaceBlock, true);
    if (_highlightRangePlaceBlock) _highlightRangePlaceBlock->GetTransform().SetPosition(markerAt);

    Send("7", Step::PlaceBlock, Action::Start);
    // Selected before the listener goes in, so the player's next action is a placement, which is
    // what this step waits for.
    player->SetCurrentAction(CurrentAction::Block);
    Highlight(_swipeAndTabBlock);
    Prompt(_prompts.PlaceBlock);
    // Installed ahead of the fade, so a block placed while the screen is still fading counts too.
    player->EventOnPlaceBlock.AddListener([this] { BlockPlaced(); });
    co_await FadeIn();
}

// Clearing the event first makes this a one-shot: a second block placed later can't start the
// hitting step again.
void TutorialSystem::BlockPlaced() {
    if (PlayerManager* player = Player()) player->EventOnPlaceBlock.RemoveAllListeners();
    Unhighlight(_swipeAndTabBlock);
    Send("7", Step::PlaceBlock, Action::Finish);
    if (_changeModeBuildModel) Show(&_changeModeBuildModel->GetGameObject(), false);
    if (_changeModeHit) Show(&_changeModeHit->GetGameObject(), true);
    // Matches the order "8" that the next step reports to analytics.
    _currentTutorial = 8;
    StartRoutine(ToggleToHitStep());
}

void TutorialSystem::ClearPlot(glm::vec3 marker) {
    // Tall grass and flowers refuse a block put on them from above: the
    // plants on and around the marked ground go, so the first tap works.
    Voxel::VoxelEnvironment* environment = Voxel::VoxelEnvironment::Instance();
    // With no voxel world ready the plot is left as it is and the step carries on.
    if (!environment || !environment->initialized()) return;
    Voxel::VoxelWorld& world = environment->World();
    const glm::dvec3 centre = world.ToWorld(glm::dvec3(marker));
    // Offsets of -2 to 2 on x and z and 0 to 2 on y visit 5 x 5 x 3 = 75 cells. The marked level
    // is the lowest one, so the ground under it is untouched.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dz = -2; dz <= 2; ++dz)
            for (int dy = 0; dy <= 2; ++dy) {
                const glm::dvec3 p = centre + glm::dvec3(dx, dy, dz);
                const Voxel::VoxelCell cell = world.GetVoxel(p);
                // Cells with content that isn't a plant stay, so terrain and buildings inside the
                // box survive.
                if (cell.HasContent() && world.TypeOf(cell).IsPlant()) world.VoxelDestroy(p);
            }
}

// --- Step 4: switch to hitting ------------------------------------------------

Engine::Routine TutorialSystem::ToggleToHitStep() {
    co_await Engine::Wait(0.1);
    Send("8", Step::ToggleToHit, Action::Start);
    Show(_highlightRangePlaceBlock, false);
    Show(_handAnimationPlaceBlock, false);
    // The step can't be completed without this button, so it ends here with no prompt and no
    // listener.
    if (!Require(_changeModeHit, "_changeModeHit")) co_return;
    Highlight(_changeModeHit->GetComponent<Engine::HighlightMarker>());
    Prompt(_prompts.SwitchToHit);
    // The id is kept so that HitPressed can take off this one listener and leave the button's
    // others in place.
    _hitPressListener = _changeModeHit->OnClick.AddListener([this] { HitPressed(); });
    co_await FadeIn();
}

void TutorialSystem::HitPressed() {
    // One press moves the script on; the button keeps its own work.
    if (_changeModeHit) _changeModeHit->OnClick.RemoveListener(_hitPressListener);
    // Back to the field's starting value, since the listener it named is gone.
    _hitPressListener = 0;
    Highlight(_swipeAndTabBlock);
    Show(_handAnimationPlaceBlock, true);
    Prompt(_prompts.HitBlock);
    if (_changeModeHit) Unhighlight(_changeModeHit->GetComponent<Engine::HighlightMarker>());
    Send("8", Step::ToggleToHit, Action::Finish);
    // Listening begins only after the press, so a block hit earlier doesn't finish the tutorial.
    if (PlayerManager* player = Player()) player->EventOnHitBlock.AddListener([this] { BlockHit(); });
    // This is a plain function and can't co_await, so the fade runs as a routine of its own.
    StartRoutine(FadeIn());
}

// --- Step 5: hit a block, and the close ---------------------------------------

void TutorialSystem::BlockHit() {
    if (PlayerManager* player = Player()) player->EventOnHitBlock.RemoveAllListeners();
    Unhighlight(_swipeAndTabBlock);
    Show(_handAnimationPlaceBlock, false);
    CompleteTutorial();
}

// Reached from BlockHit. The closing routine waits in the background while the mark, the pay and
// the coin effect are handled here without a pause.
void TutorialSystem::CompleteTutorial() {
    if (_changeModeBuildModel) _changeModeBuildModel->OnClick.RemoveAllListeners();
    Prompt(_prompts.Complete);
    Send("11", Step::Complete, Action::Start);
    StartRoutine(Closing());
    _currentTutorial = 11;
    // Done before the pay, so a game quit from here on never pays again.
    SetTutorialPending(false);
    if (DataManager::HasInstance()) DataManager::Instance()->AddCoin(100, TypeCoin::Gold);
    PlayRewardEffect();
}

// The three-second wait leaves time for the reward effect: the last of n coins ends at 0.1 * (n -
// 1) + 1.6 seconds, so up to 15 coins finish before the world loads.
Engine::Routine TutorialSystem::Closing() {
    Show(_exitTutorial ? &_exitTutorial->GetGameObject() : nullptr, true);
    Send("11", Step::Complete, Action::Finish);
    co_await Engine::Wait(3.0);
    _leaving = true;
    Loader::Load(Loader::Scene::World);
}

void TutorialSystem::PlayRewardEffect() {
    if (!Require(_effectGold, "_effectGold") || !Require(_goldPosition, "_goldPosition")) return;
    Engine::GameObject& group = _effectGold->GetGameObject();
    group.SetActive(true);
    _effectGold->AnchoredPosition = glm::vec2(0.0f);
    const glm::vec3 target(_goldPosition->CanvasPosition(), 0.0f);
    Engine::Tweener& tweens = Engine::Tweener::Get();
    std::uniform_real_distribution<float> spread(-80.0f, 80.0f);
    std::uniform_int_distribution<int> angle(0, 359);
    int k = 0;
    for (Engine::GameObject* child : group.Children()) {
        Engine::GameObject& coin = *child;
        Engine::Transform& transform = coin.GetTransform();
        // Each coin starts 0.1 s after the one before. The third has d = 0.2: it grows from 0.2 to
        // 0.5, flies from 0.7 to 1.5, and shrinks away from 1.5 to 1.8, just as it arrives.
        const float d = 0.1f * static_cast<float>(k++);
        // Tweens left from an earlier run would pull against the positions and scales set below.
        tweens.Cancel(coin);
        coin.SetActive(true);
        if (auto* rect = coin.GetComponent<Engine::RectTransform>()) rect->AnchoredPosition = {spread(_random), spread(_random)};
        transform.SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(angle(_random))});
        // Zero scale keeps the active coin unseen until its delayed grow tween begins.
        transform.SetLocalScale(glm::vec3(0.0f));
        tweens.Scale(coin, glm::vec3(1.0f), 0.3f).SetDelay(d).SetEase(Engine::Ease::OutBack);
        tweens.Move(coin, target, 0.8f).SetDelay(d + 0.5f).SetEase(Engine::Ease::InBack);
        tweens.Rotate(coin, glm::vec3(0.0f), 0.5f).SetDelay(d + 0.5f);
        tweens.Scale(coin, glm::vec3(0.0f), 0.3f).SetDelay(d + 1.3f).SetEase(Engine::Ease::OutBack);
    }
}

}  // namespace Brickvale
