/*
 * Builds and drives the button bar used while a building is being placed. Showing the screen turns
 * the touch controller on and hiding it turns it off, when there is one. Rotating, placing and
 * finishing go straight to the player manager, while cancelling passes through the screen so that
 * the button and the back key behave alike. AddPreviewModelUI also gives the player pointers back
 * to the screen and its amount label, so the two refer to each other and have to live equally
 * long.
 */
#include "game/ui/PreviewModelUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/BasicWidgets.h"
#include "game/input/DualTouchController.h"
#include "game/player/PlayerManager.h"
#include "game/screens/SceneManagers.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIStyle.h"

namespace Brickvale {
namespace {
// Font Awesome glyphs.
constexpr char32_t IconCancel = U'\uf00d';   // xmark
constexpr char32_t IconRotate = U'\uf2f1';   // rotate
constexpr char32_t IconPlace = U'\uf00c';    // check
constexpr char32_t IconFinish = U'\uf51e';   // coins

// Buttons differ only in horizontal offset, as y is fixed at 0; the default size serves all but
// the finish button.
Engine::Button& BottomButton(Engine::Scene& scene, Engine::GameObject& bar, const char* name, const char* label,
                             glm::vec4 color, float x, char32_t icon, glm::vec2 size = {220.0f, 110.0f}) {
    return UIStyle::CreateButton(scene, name, bar, label, size, color, {x, 0.0f}, icon);
}
}  // namespace

void PreviewModelUI::OnChangeEnable() {
    if (_dualTouchController) _dualTouchController->EnableInputController();
}

void PreviewModelUI::OnChangeDisable() {
    if (_dualTouchController) _dualTouchController->DisableInputController();
}

void PreviewModelUI::Cancel() {
    // A running placement is ended through the player manager, and the method returns without
    // popping, since a pop here as well could remove a second screen.
    if (_playerManager && _playerManager->InModelBuildPreview()) {
        _playerManager->CancelBuildingPreview();
        return;
    }
    // PopUIToStack takes no screen argument, so this check keeps it from removing some other
    // screen that lies on top.
    if (_uiManager && _uiManager->Top() == this) {
        PlayClickSound();
        _uiManager->PopUIToStack();
    }
}

PreviewModelUI& AddPreviewModelUI(Engine::Scene& scene, Engine::GameObject& canvas, UIManager& ui, PlayerManager& player,
                                  DualTouchController* touch) {
    using namespace UIStyle;
    // The root takes no pointer hits: taps between the buttons reach the world.
    Engine::GameObject& root = CreateStretched(scene, "PreviewModelUI", canvas).GetGameObject();
    // Switched off before the component is added, so the screen stays hidden until it is pushed.
    root.SetActive(false);
    auto& screen = root.AddComponent<PreviewModelUI>();
    screen._dualTouchController = touch;
    screen._playerManager = &player;
    ui._prefabUIStack.push_back(&screen);

    Engine::RectTransform& bar = CreateRect(scene, "PreviewButtons", root, {1160.0f, 150.0f});
    // Anchor and pivot both sit at the bottom centre, so the offset of 36 is the gap under the
    // bar: at a height of 150 it spans 36 to 186 canvas units.
    bar.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    bar.Pivot = {0.5f, 0.0f};
    bar.AnchoredPosition = {0.0f, 36.0f};
    Engine::GameObject& buttons = bar.GetGameObject();
    // Offsets from the bar's centre: the 220-wide buttons cover -560 to -340, -280 to -60 and 0 to
    // 220, and the 300-wide finish button 270 to 570. All fit in the bar's half width of 580; a
    // wider button or label needs these numbers worked out again.
    screen._cancelBuildingPreview = &BottomButton(scene, buttons, "CancelBuildingPreview", "取消", Colors::Cancel, -450.0f, IconCancel);
    screen._rotateBuildingPreview = &BottomButton(scene, buttons, "RotateBuildingPreview", "旋转", Colors::Fill, -170.0f, IconRotate);
    screen._startBuildingPreview = &BottomButton(scene, buttons, "StartBuildingPreview", "建造", Colors::Play, 110.0f, IconPlace);
    screen._finishBuildingButton =
        &BottomButton(scene, buttons, "FinishBuildingButton", "完成建造", Colors::Confirm, 420.0f, IconFinish, {300.0f, 130.0f});
    // The button's own label doubles as the amount text. If no label is found, the pointer stays
    // as it was and the player receives that same value below.
    if (auto* label = screen._finishBuildingButton->GetGameObject().GetComponentInChildren<Engine::Text>()) {
        label->FontSize = 34.0f;
        screen._finishBuildingTextAmount = label;
    }

    // Pointers are copied into the listeners, because the local names end with this function while
    // the buttons live on.
    PlayerManager* p = &player;
    PreviewModelUI* preview = &screen;
    screen._cancelBuildingPreview->OnClick.AddListener([preview] { preview->Cancel(); });
    screen._rotateBuildingPreview->OnClick.AddListener([p] { p->RotateBuildingPreview(); });
    screen._startBuildingPreview->OnClick.AddListener([p] { p->PlaceBuildingPreview(); });
    screen._finishBuildingButton->OnClick.AddListener([p] { p->PlaceAndFinishBuildingPreview(); });
    player._modelPreview = &screen;
    // Has to follow the label search above, or the player would get the pointer before it is set.
    player._finishBuildingTextAmount = screen._finishBuildingTextAmount;
    return screen;
}

}  // namespace Brickvale
