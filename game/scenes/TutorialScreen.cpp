/*
 * Builds the tutorial's overlay canvas and hands every piece to TutorialSystem through its pointer
 * fields. A dimming overlay comes first, and highlight markers on chosen controls refer to it;
 * hand hints, a prompt, coins and the exit and skip buttons follow on the same canvas. The
 * keyboard scheme gets drawn keys and buttons of its own, while touch marks the play screen's
 * existing controls. Markers and most moving pieces start switched off, for the script to turn on
 * step by step.
 */
#include "game/scenes/TutorialScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Markers.h"
#include "engine/ui/BasicWidgets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HighlightOverlay.h"
#include "game/input/DualTouchController.h"
#include "game/input/TouchJoystick.h"
#include "game/tutorial/TutorialHandHint.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/ui/PlayerHud.h"
#include "game/ui/PlayScreen.h"
#include "game/ui/PlayScreenWidgets.h"
#include "game/screens/UIStyle.h"

namespace Brickvale::Scenes {
namespace {
namespace Style = UIStyle;
using PlayWidgets::Pin;

namespace Glyph {
constexpr char32_t HandPointer = 0xf25a, Mouse = 0xf8cc, Coins = 0xf51e, Fist = 0xf6de, Cubes = 0xf1b3;
constexpr char32_t Play = 0xf04b, Forward = 0xf04e;
}  // namespace Glyph

// Anchor points as fractions of the parent, with {0, 0} at the bottom left and {1, 1} at the top
// right.
constexpr glm::vec2 Centre{0.5f, 0.5f}, TopCentre{0.5f, 1.0f}, TopRight{1.0f, 1.0f}, BottomLeft{0.0f, 0.0f};
constexpr glm::vec2 BottomRight{1.0f, 0.0f};
constexpr glm::vec4 Highlight{1.0f, 0.86f, 0.25f, 1.0f};
constexpr int CoinCount = 8;

// Ties a target to the overlay with a margin around it. The marker starts disabled, so creating
// one does not yet highlight anything.
Engine::HighlightMarker& Mark(Engine::GameObject& target, Engine::HighlightOverlay& overlay, float padding) {
    auto& marker = target.AddComponent<Engine::HighlightMarker>();
    marker.Overlay = &overlay;
    marker.Padding = padding;
    marker.SetEnabled(false);  // a step opens its hole
    return marker;
}

// Draws an icon as outlined text in a square as wide as the font size, so size 120 gives a 120 by
// 120 rect. Raycasts are off to let clicks reach what lies beneath.
Engine::Text& Glyphs(Engine::Scene& scene, const char* name, Engine::GameObject& parent, char32_t glyph, float size,
                     glm::vec4 color) {
    Engine::Text& text = Style::CreateLabel(scene, name, parent, Engine::IconText(glyph), size, color, glm::vec2(size));
    text.OutlineStyle = Engine::Text::Outline{Style::Colors::Outline, 4.0f};
    text.RaycastTarget = false;
    return text;
}

// A pointing hand (or another glyph) that repeats its motion while shown.
TutorialHandHint& Hint(Engine::Scene& scene, const char* name, Engine::GameObject& parent, char32_t glyph, glm::vec2 anchor) {
    // The hint is returned switched off and with its default motion; the caller sets its kind and
    // path, and activates it if it should show at once.
    Engine::Text& hand = Glyphs(scene, name, parent, glyph, 120.0f, Style::Colors::TextLight);
    auto* rect = hand.GetComponent<Engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    auto& hint = hand.GetGameObject().AddComponent<TutorialHandHint>();
    hand.GetGameObject().SetActive(false);
    return hint;
}

// W above A, S, D: what the keyboard moves with, in place of the joystick.
Engine::GameObject& AddMoveKeys(Engine::Scene& scene, Engine::GameObject& root) {
    Engine::Image& panel = Style::CreatePanel(scene, "MoveKeys", root, {330.0f, 230.0f}, PlayWidgets::Glass, 30.0f);
    panel.RaycastTarget = false;
    Pin(*panel.Rect(), BottomLeft, {60.0f, 220.0f});
    // Caps are 92 wide and their centres 105 apart, which leaves 13 between neighbours. The rows
    // sit at 52 and -52, 104 apart, so 12 remains between W and S.
    const struct {
        const char* key;
        glm::vec2 at;
    } keys[] = {{"W", {0.0f, 52.0f}}, {"A", {-105.0f, -52.0f}}, {"S", {0.0f, -52.0f}}, {"D", {105.0f, -52.0f}}};
    for (const auto& k : keys) {
        Engine::Image& cap = Style::CreatePanel(scene, std::string("Key") + k.key, panel.GetGameObject(), {92.0f, 92.0f},
                                                Style::Colors::Panel, 18.0f, k.at);
        cap.RaycastTarget = false;
        Style::CreateLabel(scene, "Label", cap.GetGameObject(), k.key, 48.0f, Style::Colors::TextDark, {92.0f, 92.0f});
    }
    return panel.GetGameObject();
}

// The keyboard's mode buttons: the hit button with its key, shown from the
// step that needs it, and a build button the script hides.
void AddKeyboardModeButtons(Engine::Scene& scene, Engine::GameObject& root, TutorialSystem& tutorial) {
    // Both mode buttons take the same spot and start hidden, so at most one of them should be
    // shown at a time.
    Engine::Button& hit = PlayWidgets::IconButton(scene, "ButtonHitKeyboard", root, Glyph::Fist, 150.0f, BottomRight,
                                                  {-120.0f, 280.0f}, "Q");
    hit.GetGameObject().SetActive(false);
    Engine::Button& build = PlayWidgets::IconButton(scene, "ButtonBuildingKeyboard", root, Glyph::Cubes, 150.0f,
                                                    BottomRight, {-120.0f, 280.0f});
    build.GetGameObject().SetActive(false);
    tutorial._changeModeHit = &hit;
    tutorial._changeModeBuildModel = &build;
}

void AddCoins(Engine::Scene& scene, Engine::GameObject& root, TutorialSystem& tutorial) {
    Engine::RectTransform& group = Style::CreateRect(scene, "EffectGold", root, {200.0f, 200.0f});
    // The coins all start at the group's centre with scale zero inside an inactive group. Showing
    // the group alone therefore reveals nothing until the coins are scaled up.
    for (int k = 0; k < CoinCount; ++k) {
        Engine::Text& coin = Glyphs(scene, ("Coin" + std::to_string(k)).c_str(), group.GetGameObject(), Glyph::Coins,
                                    80.0f, Style::Colors::Confirm);
        coin.GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    group.GetGameObject().SetActive(false);
    tutorial._effectGold = &group;
}

}  // namespace

void AddTutorialScreen(Engine::Scene& scene, TutorialSystem& tutorial, const PlayScreen& play, bool keyboardScheme) {
    // Above the play screen and every popup of the scene's own canvas.
    Engine::GameObject& root = Style::CreateCanvas(scene, "TutorialCanvas", 10);
    auto* canvas = root.GetComponent<Engine::Canvas>();

    // First child of the canvas, so that the prompt, hints and buttons added after it are not
    // dimmed along with the play screen.
    Engine::RectTransform& fade = Style::CreateStretched(scene, "TutorialFadeImage", root);
    auto& overlay = fade.GetGameObject().AddComponent<Engine::HighlightOverlay>();
    overlay.Color = {0.02f, 0.03f, 0.08f, 0.72f};
    // The keyboard aims with the crosshair wherever the locked mouse is: the
    // dimming only shows the way there and lets every click through.
    overlay.RaycastTarget = !keyboardScheme;
    tutorial._tutorialFadeImage = &overlay;

    // The open play area: the middle of the screen between the controls.
    Engine::RectTransform& area = Style::CreateStretched(scene, "SwipeAndTabBlock", root);
    // The area is given as fractions, so it follows the screen's shape. On a canvas of 1920 by
    // 1080 the anchors lie at x 576 and 1459.2 and at y 237.6 and 756, an area of about 883 by
    // 518.
    area.SetAnchors({0.30f, 0.22f}, {0.76f, 0.70f});
    tutorial._swipeAndTabBlock = &Mark(area.GetGameObject(), overlay, 0.0f);

    // The world marker of where the block goes: a frame lying on the ground.
    Engine::GameObject& range = scene.CreateObject("HighlightRangePlaceBlock");
    Engine::GameObject& frame = scene.CreateObject("Frame");
    // Parented before its local values are set, so they are relative to the range object. The
    // script holds only that parent; moving it carries the frame along, which keeps its tilt and
    // its small lift.
    frame.SetParent(&range, false);
    frame.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    frame.GetTransform().SetLocalPosition({0.0f, 0.12f, 0.0f});  // just above the grass
    frame.GetTransform().SetLocalScale(glm::vec3(1.3f));
    auto& frameMarker = frame.AddComponent<Engine::FrameMarker>();
    frameMarker.Color = {0.35f, 1.0f, 0.45f, 0.95f};
    frameMarker.BorderFraction = 0.12f;
    frameMarker.FillAlpha = 0.3f;
    tutorial._highlightRangePlaceBlock = &range;

    // Each branch has to fill _joystick, _changeModeHit and _changeModeBuildModel. The line after
    // the branches dereferences _changeModeHit unchecked, so the touch controller must already
    // have its buttons.
    if (keyboardScheme) {
        Engine::GameObject& keys = AddMoveKeys(scene, root);
        tutorial._joystick = &Mark(keys, overlay, 20.0f);
        AddKeyboardModeButtons(scene, root, tutorial);
    } else {
        tutorial._joystick = &Mark(play.Joystick->GetGameObject(), overlay, 0.0f);
        tutorial._changeModeHit = play.Controller->_buttonHit;
        tutorial._changeModeBuildModel = play.Controller->_buttonBuilding;
    }
    Mark(tutorial._changeModeHit->GetGameObject(), overlay, 22.0f).CornerRadius = 95.0f;

    // The hints.
    TutorialHandHint& move = Hint(scene, "HandAnimationMove", root, Glyph::HandPointer, BottomLeft);
    if (keyboardScheme) {
        move.Kind = TutorialHandHint::Motion::Tap;
        // Worked out from the key panel: it starts at {60, 220} and measures 330 by 230, so its
        // centre is {225, 335}, and W, 52 higher, is at {225, 387}. Adding the hand's fingertip
        // offset {18, -62} gives {243, 325}. Moving the panel or the key means redoing this sum.
        move.From = {243.0f, 325.0f};  // the fingertip on the W key
        move.Period = 0.9f;
    } else {
        // For touch the hand travels 150 to the right and 100 up, a drag over the joystick's
        // corner, with the default motion and period.
        move.From = {250.0f, 150.0f};
        move.To = {400.0f, 250.0f};
    }
    // The only hint that is visible from the start; the others wait for the script.
    move.GetGameObject().SetActive(true);
    tutorial._handAnimationMove = &move.GetGameObject();

    TutorialHandHint& swipe = Hint(scene, "HandSwipeRight", root, keyboardScheme ? Glyph::Mouse : Glyph::HandPointer, Centre);
    // Both ends have the same height, so the motion is purely horizontal: 500 units to the right
    // in each period of 1.4.
    swipe.From = {-180.0f, -60.0f};
    swipe.To = {320.0f, -60.0f};
    swipe.Period = 1.4f;
    tutorial._handSwipeRight = &swipe.GetGameObject();

    TutorialHandHint& place = Hint(scene, "HandAnimationPlaceBlock", root, Glyph::HandPointer, Centre);
    place.Kind = TutorialHandHint::Motion::Tap;
    // This hint follows the range object in the world instead of a fixed path, and is given the
    // canvas it is drawn on. Its offset is the same {18, -62} that is built into the W key
    // position above.
    place.FollowWorld = &range;
    place.FollowOffset = {18.0f, -62.0f};  // the fingertip on the marker
    place.Canvas = canvas;
    tutorial._handAnimationPlaceBlock = &place.GetGameObject();

    // The prompt, under the name card and the balances.
    Engine::Image& banner = Style::CreatePanel(scene, "PromptPanel", root, {1060.0f, 120.0f},
                                               glm::vec4(0.06f, 0.09f, 0.16f, 0.88f), 60.0f);
    banner.RaycastTarget = false;
    Pin(*banner.Rect(), TopCentre, {0.0f, -175.0f});
    Engine::Text& prompt = Style::CreateLabel(scene, "_textTutorial", banner.GetGameObject(), "", 46.0f, Highlight,
                                              {1000.0f, 110.0f});
    prompt.RaycastTarget = false;
    // The prompt starts empty; the script writes its text through this pointer.
    tutorial._textTutorial = &prompt;

    AddCoins(scene, root, tutorial);
    if (play.Hud->ToggleShopCoinGold) {
        // The balance's icon is the preferred gold target, and the whole button serves when it has
        // no child named Icon. Without a gold button _goldPosition is left as it was.
        Engine::GameObject* icon = play.Hud->ToggleShopCoinGold->GetGameObject().FindChild("Icon");
        Engine::GameObject& target = icon ? *icon : play.Hud->ToggleShopCoinGold->GetGameObject();
        tutorial._goldPosition = target.GetComponent<Engine::RectTransform>();
    }

    Engine::Button& exit = Style::CreateButton(scene, "_exitTutorial", root, "开始游戏", {380.0f, 116.0f},
                                               Style::Colors::Play, {0.0f, -150.0f}, Glyph::Play);
    // The exit button starts hidden, while the skip button below is left visible from the start.
    exit.GetGameObject().SetActive(false);
    tutorial._exitTutorial = &exit;

    Engine::Button& skip = Style::CreateButton(scene, "_skipTutorial", root, "跳过", {220.0f, 96.0f},
                                               Style::Colors::Confirm, glm::vec2(0.0f), Glyph::Forward);
    Pin(*skip.GetComponent<Engine::RectTransform>(), TopRight, {-48.0f, -150.0f});
    tutorial._skipTutorial = &skip;
}

}  // namespace Brickvale::Scenes
