/*
 * Builds the missions screen, the online-gift screen and their two play-screen buttons in code,
 * and fills in the pointers that MissionUI, MissionUIStack, OnlineGiftUI and MissionButtons work
 * through. AddMissionScreens is the entry: it makes both popups first, then the buttons, and
 * returns the pieces the caller still has to wire. The small helpers at the top make chips,
 * captions and veils shared by the builders. Positions are offsets from the parent's centre unless
 * a corner is given.
 */
#include "game/ui/MissionViews.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/UIStyle.h"
#include "game/state/OnlineGiftData.h"
#include "game/ui/MissionButtons.h"
#include "game/ui/MissionUI.h"
#include "game/ui/MissionUIStack.h"
#include "game/ui/OnlineGiftUI.h"
#include "game/ui/PlayScreenWidgets.h"

namespace Brickvale::Mission {
namespace {
namespace Style = UIStyle;
// These lie in Unicode's private use area, so they need a font that carries icons at these codes.
constexpr char32_t ListCheck = 0xf0ae, Gift = 0xf06b, BoxOpen = 0xf49e, Check = 0xf00c, Star = 0xf005;
constexpr char32_t Video = 0xf03d, Location = 0xf3c5;
// Y grows upwards, so an offset of (40, -200) from this corner goes right and down.
constexpr glm::vec2 TopLeft{0.0f, 1.0f};

// A small well with a glyph and an amount; the amount's parent is the chip.
Engine::Text& RewardChip(Engine::Scene& scene, const char* name, Engine::GameObject& parent, char32_t glyph,
                         glm::vec4 color, glm::vec2 at) {
    // MissionUI hides a chip through the label's parent, so the amount has to stay a direct child
    // of this well.
    Engine::Image& well = Style::CreatePanel(scene, name, parent, {104.0f, 64.0f}, PopupColors::Well, 22.0f, at);
    // A chip is only for show and must not catch taps.
    well.RaycastTarget = false;
    GlyphLabel(scene, "Icon", well.GetGameObject(), glyph, 30.0f, color, {-28.0f, 0.0f});
    Engine::Text& amount = Style::CreateLabel(scene, "Amount", well.GetGameObject(), "", 26.0f, Style::Colors::TextDark,
                                              {64.0f, 50.0f}, {20.0f, 0.0f});
    return amount;
}

// A glyph and a caption on a button, the button's own label hidden.
void Caption(Engine::Scene& scene, Engine::Button& button, char32_t glyph, const std::string& text, float width) {
    Engine::GameObject& object = button.GetGameObject();
    // The label is found by its name; a button without one is left as it is.
    if (Engine::GameObject* label = object.FindDescendant("Label")) label->SetActive(false);
    // The glyph sits 40 in from the left edge: a width of 170 puts it at -45, and 380 puts it at
    // -150. The caption gets the width less 80, so 90 and 300.
    GlyphLabel(scene, "Glyph", object, glyph, 36.0f, Style::Colors::TextLight, {-width * 0.5f + 40.0f, 0.0f});
    Engine::Text& caption = Style::CreateLabel(scene, "Caption", object, text, 34.0f, Style::Colors::TextLight,
                                               {width - 80.0f, 70.0f}, {24.0f, 0.0f});
    caption.OutlineStyle = Engine::Text::Outline{Style::Colors::Outline, 3.0f};
}

// A grey veil over a whole object; it takes the taps meant for what is under it.
Engine::GameObject& Veil(Engine::Scene& scene, const char* name, Engine::GameObject& over, float radius) {
    // Stretching ties the veil to the size of the object it covers, so no size is passed in.
    Engine::GameObject& veil = Style::CreateStretched(scene, name, over).GetGameObject();
    Style::AddImage(veil, glm::vec4(0.55f, 0.55f, 0.55f, 0.55f), radius);
    return veil;
}

// Builds one row and returns its MissionUI with every widget field set. The row is 1240 wide, so x
// runs from -620 to 620: the badge on the left, then name and bar, the chips, and the button on
// the right.
MissionUI& AddRow(Engine::Scene& scene, Engine::GameObject& panel, const char* name, const char* tag, glm::vec4 tagColor,
                  float y) {
    Engine::Image& back = Style::CreatePanel(scene, name, panel, {1240.0f, 180.0f}, PopupColors::Well, 30.0f, {0.0f, y});
    back.RaycastTarget = false;
    Engine::GameObject& row = back.GetGameObject();
    auto& ui = row.AddComponent<MissionUI>();

    Engine::Image& badge = Style::CreatePanel(scene, "Tag", row, {120.0f, 120.0f}, tagColor, 60.0f, {-545.0f, 0.0f});
    badge.RaycastTarget = false;
    Engine::Text& tagText = Style::CreateLabel(scene, "TagText", badge.GetGameObject(), tag, 36.0f,
                                               Style::Colors::TextLight, {110.0f, 60.0f});
    // The outline is the tag's own colour at 45% brightness with full opacity, so a channel of 0.8
    // becomes 0.36.
    tagText.OutlineStyle = Engine::Text::Outline{glm::vec4(glm::vec3(tagColor) * 0.45f, 1.0f), 3.0f};

    ui._nameMission = &Style::CreateLabel(scene, "_nameMission", row, "", 34.0f, Style::Colors::TextDark, {540.0f, 60.0f},
                                          {-190.0f, 38.0f});
    ui._nameMission->Alignment = Engine::TextAnchor::MiddleLeft;
    // At 540 wide and centred on -190, the name and the bar both span -460 to 80, clear of the
    // badge, which ends at -485.
    ui._progressSlider = &Style::CreateProgressBar(scene, "_progressSlider", row, {540.0f, 42.0f}, {-190.0f, -40.0f});
    ui._progressText = &Style::CreateLabel(scene, "_progressText", ui._progressSlider->GetGameObject(), "", 26.0f,
                                           Style::Colors::TextLight, {540.0f, 42.0f});
    ui._progressText->OutlineStyle = Engine::Text::Outline{Style::Colors::Outline, 2.0f};

    // Three chips fit between the bar and the button, clear of both.
    ui._expReward = &RewardChip(scene, "_expReward", row, Star, PopupColors::Header, {140.0f, 0.0f});
    // Chips are 104 wide and 110 apart, leaving 6 between them. The first starts at 88, past the
    // bar's end at 80, and the last ends at 412, before the button's edge at 445.
    ui._goldReward = &RewardChip(scene, "_goldReward", row, PopupGlyph::Coins, PopupColors::Gold, {250.0f, 0.0f});
    ui._gemReward = &RewardChip(scene, "_gemReward", row, PopupGlyph::Gem, PopupColors::GemBlue, {360.0f, 0.0f});

    ui.GoTo = &Style::CreateButton(scene, "GoTo", row, "", {170.0f, 100.0f}, Style::Colors::Sky, {530.0f, 0.0f});
    ui.GoTo->ReportName = "GoTo";
    Caption(scene, *ui.GoTo, Location, "前往", 170.0f);
    // Shares its place with GoTo, so MissionUI must show one of the two at a time.
    ui._claimReward = &Style::CreateButton(scene, "_claimReward", row, "", {170.0f, 100.0f}, Style::Colors::Confirm,
                                           {530.0f, 0.0f});
    ui._claimReward->ReportName = "_claimReward";
    Caption(scene, *ui._claimReward, PopupGlyph::Gift, "领取", 170.0f);
    // GoTo is the one showing at first, as after MissionUI::Init.
    ui._claimReward->GetGameObject().SetActive(false);

    // The order of creation matters here: the veil comes after the buttons so that it covers them,
    // and the done mark comes after the veil so that it stays bright on top.
    ui._fadeClaim = &Veil(scene, "_fadeClaim", row, 30.0f);
    Engine::Image& done = Style::CreatePanel(scene, "_doneClaim", row, {96.0f, 96.0f}, Style::Colors::Play, 48.0f,
                                             {530.0f, 0.0f});
    done.RaycastTarget = false;
    GlyphLabel(scene, "Check", done.GetGameObject(), Check, 56.0f, Style::Colors::TextLight);
    ui._doneClaim = &done.GetGameObject();
    ui._doneClaim->SetActive(false);
    return ui;
}

// The screen component sits on the frame's root, while the rows and the hint go into its panel.
// The frame's own close button serves as _goBack.
MissionUIStack& AddMissionUIStack(Engine::Scene& scene, Engine::GameObject& canvas, BalanceTargets targets) {
    PopupFrame frame = MakePopupFrame(scene, canvas, "MissionUIStack", {1360.0f, 860.0f}, "任务");
    auto& screen = frame.Root->AddComponent<MissionUIStack>();
    screen._panel = frame.Panel;
    Engine::GameObject& panel = *frame.Panel;
    Style::CreateLabel(scene, "Hint", panel, "每日任务每天更新，完成主线任务解锁下一个", 30.0f, Style::Colors::PanelEdge,
                       {1200.0f, 50.0f}, {0.0f, 320.0f});
    // Rows are 180 high. The daily ones span 280 to 100 and 80 to -100, a gap of 20; the main one
    // starts at -150, and the gap of 50 sets it apart.
    screen._missionDailyOne = &AddRow(scene, panel, "MissionDailyOne", "每日", Style::Colors::Sky, 190.0f);
    screen._missionDailyTwo = &AddRow(scene, panel, "MissionDailyTwo", "每日", Style::Colors::Sky, -10.0f);
    screen._missionMain = &AddRow(scene, panel, "MissionMain", "主线", Style::Colors::Confirm, -240.0f);
    screen._goBack = frame.Close;
    frame.Close->ReportName = "_goBack";

    // The coins of a claim fly from the row to the balances.
    Engine::GameObject& gold = MakeCoinEffect(scene, "EffectGold", *frame.Root, PopupGlyph::Coins, PopupColors::Gold);
    Engine::GameObject& gem = MakeCoinEffect(scene, "EffectGem", *frame.Root, PopupGlyph::Gem, PopupColors::GemBlue);
    // The three row callbacks share this burst, and their shared pointers keep it alive after the
    // function returns. The two effect groups are captured by reference, so they must last as long
    // as the rows can be claimed.
    auto burst = std::make_shared<CoinBurst>();
    for (MissionUI* row : {screen._missionDailyOne, screen._missionDailyTwo, screen._missionMain}) {
        row->OnClaimed = [burst, row, &gold, &gem, targets](int goldPaid, int gemPaid) {
            // The claim button marks where the coins start; ShowDone leaves it active, so it is
            // still in place when OnClaimed runs.
            const auto* from = row->_claimReward->GetComponent<Engine::RectTransform>();
            auto fly = [&](Engine::GameObject& group, const Engine::RectTransform* to) {
                // The group is moved to the button before each play, since the same group serves
                // all three rows.
                if (auto* rect = group.GetComponent<Engine::RectTransform>()) rect->SetCanvasPosition(from->CanvasPosition());
                burst->Play(group, to);
            };
            // A currency that paid nothing gets no flight.
            if (goldPaid > 0) fly(gold, targets.Gold);
            if (gemPaid > 0) fly(gem, targets.Gem);
        };
    }
    return screen;
}

// Builds the gift screen with one chest for each gift. The screen's lists are filled in step, so
// index i means the same gift in all of them; a new widget per gift needs its own push in the
// loop.
OnlineGiftUI& AddOnlineGiftUI(Engine::Scene& scene, Engine::GameObject& canvas, const OnlineGiftData& gifts,
                              BalanceTargets targets) {
    PopupFrame frame = MakePopupFrame(scene, canvas, "OnlineGiftUI", {1440.0f, 760.0f}, "在线礼包", PopupColors::Gold);
    auto& screen = frame.Root->AddComponent<OnlineGiftUI>();
    screen._panel = frame.Panel;
    screen.PopupNameUIStack = Analytics::POP_UP_NAME::_online_gift;
    Engine::GameObject& panel = *frame.Panel;
    Style::CreateLabel(scene, "Hint", panel, "在线越久，宝箱越多", 32.0f, Style::Colors::PanelEdge, {1200.0f, 50.0f},
                       {0.0f, 250.0f});
    const int count = static_cast<int>(gifts.Gifts.size());
    // Chests stand 220 apart until the first and last centres would be more than 1240 apart. Six
    // gifts keep 220, as 1240 / 5 is 248; eight are squeezed to about 177.
    const float step = count > 1 ? std::min(220.0f, 1240.0f / static_cast<float>(count - 1)) : 0.0f;
    for (int i = 0; i < count; ++i) {
        // Centres the row on x = 0: five gifts at a step of 220 land on -440, -220, 0, 220 and
        // 440.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * step;
        Engine::Image& shine = Style::CreatePanel(scene, "Shine" + std::to_string(i), panel, {170.0f, 170.0f},
                                                  glm::vec4(1.0f, 0.9f, 0.35f, 0.6f), 85.0f, {x, 80.0f});
        shine.RaycastTarget = false;
        // Each chest starts closed and without its shine.
        shine.GetGameObject().SetActive(false);
        screen._effectShine.push_back(&shine.GetGameObject());
        Engine::Text& closed = GlyphLabel(scene, "ChestClose" + std::to_string(i), panel, Gift, 96.0f, PopupColors::Gold,
                                          {x, 80.0f});
        screen._chestClose.push_back(&closed.GetGameObject());
        // The open chest takes the same spot as the closed one, so the two are swapped by
        // switching which is active.
        Engine::Text& open = GlyphLabel(scene, "ChestOpen" + std::to_string(i), panel, BoxOpen, 90.0f,
                                        Style::Colors::PanelEdge, {x, 80.0f});
        open.GetGameObject().SetActive(false);
        screen._chestOpen.push_back(&open.GetGameObject());
        // Taking 24 off the step leaves that much space between neighbouring bars: 196 wide at a
        // step of 220.
        screen._sliderMinutes.push_back(
            &Style::CreateProgressBar(scene, "SliderMinutes" + std::to_string(i), panel, {step - 24.0f, 30.0f}, {x, -30.0f}));
        screen._textTimeGift.push_back(&Style::CreateLabel(scene, "TextTimeGift" + std::to_string(i), panel, "", 30.0f,
                                                           Style::Colors::TextDark, {200.0f, 50.0f}, {x, -85.0f}));
    }
    screen._claim = &Style::CreateButton(scene, "_claim", panel, "", {380.0f, 120.0f}, Style::Colors::Confirm,
                                         {-220.0f, -250.0f});
    screen._claim->ReportName = "_claim";
    Caption(scene, *screen._claim, Gift, "领取", 380.0f);
    // Each claim button has a veil as its own child, so the plain and the double claim can be
    // faded separately.
    screen._fadeClaim = &Veil(scene, "_fadeClaim", screen._claim->GetGameObject(), 30.0f);
    screen._claimx2 = &Style::CreateButton(scene, "_claimx2", panel, "", {380.0f, 120.0f}, Style::Colors::Play,
                                           {220.0f, -250.0f});
    screen._claimx2->ReportName = "_claimx2";
    Caption(scene, *screen._claimx2, Video, "双倍领取", 380.0f);
    screen._fadeClaimx2 = &Veil(scene, "_fadeClaimx2", screen._claimx2->GetGameObject(), 30.0f);
    screen._exit = frame.Close;
    frame.Close->ReportName = "_exit";
    // Here the effects and their targets are handed to the screen as fields, where the missions
    // screen keeps them in its row callbacks.
    screen._effectGold = &MakeCoinEffect(scene, "_effectGold", *frame.Root, PopupGlyph::Coins, PopupColors::Gold);
    screen._effectGem = &MakeCoinEffect(scene, "_effectGem", *frame.Root, PopupGlyph::Gem, PopupColors::GemBlue);
    screen._goldPosition = targets.Gold;
    screen._gemPosition = targets.Gem;
    return screen;
}
}  // namespace

// Makes everything but leaves some wiring to the caller: MissionButtons gets no _uiManager here,
// and its Push does nothing until one is set. The gift button is returned in GiftButton and not
// stored in _onlineGift, so MissionButtons does not listen to it.
MissionScreens AddMissionScreens(Engine::Scene& scene, Engine::GameObject& canvas, Engine::GameObject& playScreen,
                                 const OnlineGiftData& gifts, BalanceTargets targets) {
    MissionScreens made;
    made.Missions = &AddMissionUIStack(scene, canvas, targets);
    made.Gift = &AddOnlineGiftUI(scene, canvas, gifts, targets);

    Engine::GameObject& group = Style::CreateStretched(scene, "MissionButtons", playScreen).GetGameObject();
    made.Buttons = &group.AddComponent<MissionButtons>();
    made.MissionsButton = &PlayWidgets::IconButton(scene, "ButtonMissions", group, ListCheck, 110.0f, TopLeft,
                                                   {40.0f, -200.0f}, "任务");
    Engine::Image& dot = Style::CreatePanel(scene, "RedPointMissions", made.MissionsButton->GetGameObject(),
                                            {30.0f, 30.0f}, Style::Colors::Cancel, 15.0f);
    dot.RaycastTarget = false;
    PlayWidgets::Pin(*dot.Rect(), {1.0f, 1.0f}, {4.0f, 4.0f});
    // Hidden until MissionButtons::Update finds a reward waiting.
    dot.GetGameObject().SetActive(false);
    made.Buttons->_redPoint = &dot.GetGameObject();
    made.Buttons->_missionsButton = made.MissionsButton;
    made.Buttons->_missionUIStack = made.Missions;

    made.GiftButton = &PlayWidgets::IconButton(scene, "ButtonOnlineGift", group, Gift, 110.0f, TopLeft,
                                               {190.0f, -200.0f}, "00:00");
    Engine::GameObject* caption = made.GiftButton->GetGameObject().FindDescendant("Caption");
    // The countdown text is found by its name, and GiftTime is null if no such child exists, so
    // check it before use.
    made.GiftTime = caption ? caption->GetComponent<Engine::Text>() : nullptr;
    return made;
}

}  // namespace Brickvale::Mission
