/*
 * Builds the popups for finishing, completing and removing a building as widget trees on a canvas.
 * Each builder takes a frame from MakePopupFrame, adds the popup component to the frame's root,
 * creates the widgets inside its panel and stores pointers to those the component works with.
 * Texts that depend on the building start as empty labels. The buttons get a report name here but
 * no click listener.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/CompleteBuilding.h"
#include "game/ui/FinishBuilding.h"
#include "game/ui/PopupViews.h"
#include "game/ui/RemoveBuilding.h"
#include "game/screens/UIStyle.h"

namespace Brickvale {
namespace Style = UIStyle;
namespace {
// Hands back the same button, so a creation call can be wrapped and its address stored in one
// expression.
Engine::Button& Labelled(Engine::Button& button, const char* reportName) {
    button.ReportName = reportName;
    return button;
}
}  // namespace

FinishBuilding& AddFinishBuilding(Engine::Scene& scene, Engine::GameObject& canvas) {
    PopupFrame frame = MakePopupFrame(scene, canvas, "FinishBuilding", {960.0f, 600.0f}, "完成建造");
    Engine::GameObject& panel = *frame.Panel;
    auto& popup = frame.Root->AddComponent<FinishBuilding>();
    popup._panel = frame.Panel;
    popup.PopupNameUIStack = Analytics::POP_UP_NAME::_finish_building;
    // The corner radius of 85 is half the side of 170, which rounds the square into a circle.
    Engine::Image& badge = Style::CreatePanel(scene, "Badge", panel, {170.0f, 170.0f}, PopupColors::Gold, 85.0f, {0.0f, 110.0f});
    // Pure decoration, so it must not catch taps.
    badge.RaycastTarget = false;
    GlyphLabel(scene, "Hammer", badge.GetGameObject(), PopupGlyph::Hammer, 90.0f, Style::Colors::TextLight);
    // Created empty; the popup reaches the label through this pointer to set its text.
    popup._text = &Style::CreateLabel(scene, "_text", panel, "", 44.0f, Style::Colors::TextDark, {840.0f, 120.0f},
                                      {0.0f, -40.0f});
    // The two button centres lie 380 apart and each button is 320 wide, which leaves a gap of 60.
    // A wider button needs new offsets on both sides.
    popup._yes = &Labelled(Style::CreateButton(scene, "_yes", panel, "确定", {320.0f, 120.0f}, Style::Colors::Play,
                                               {-190.0f, -200.0f}, PopupGlyph::Check),
                           "_yes");
    popup._no = &Labelled(Style::CreateButton(scene, "_no", panel, "取消", {320.0f, 120.0f}, Style::Colors::Cancel,
                                              {190.0f, -200.0f}),
                          "_no");
    // The frame's corner button serves as _exit, a third way out beside yes and no.
    popup._exit = &Labelled(*frame.Close, "_exit");
    return popup;
}

// Differs from the other two popups in having a single button, and its _exit is that button
// instead of the frame's corner one.
CompleteBuilding& AddCompleteBuilding(Engine::Scene& scene, Engine::GameObject& canvas) {
    PopupFrame frame = MakePopupFrame(scene, canvas, "CompleteBuilding", {1040.0f, 700.0f}, "建造完成!",
                                      Style::Colors::Play);
    Engine::GameObject& panel = *frame.Panel;
    auto& popup = frame.Root->AddComponent<CompleteBuilding>();
    popup._panel = frame.Panel;
    popup.PopupNameUIStack = Analytics::POP_UP_NAME::_complete_building;
    popup.TrackingFromUIStack = Analytics::FROM::_complete_building;
    // The close button is the big one below; the corner one is not needed.
    frame.Close->GetGameObject().SetActive(false);

    // Stars around the trophy, started by the construction.
    Engine::GameObject& firework = Style::CreateRect(scene, "_firework", panel, {600.0f, 260.0f}, {0.0f, 150.0f}).GetGameObject();
    // Offsets from the firework's own position, one star for each entry; the loop takes its count
    // from this table, so a star can be added here alone.
    const glm::vec2 sparks[] = {{-260, 60}, {-200, -70}, {210, 80}, {260, -50}, {-120, 110}, {130, 120}};
    // Size goes by i % 2 and colour by i % 3, so the pattern looks irregular: stars 0, 2 and 4 are
    // 56 and the others 40, while 0 and 3 are blue and the rest gold. Star 3 is thus small and
    // blue.
    for (std::size_t i = 0; i < std::size(sparks); ++i) {
        GlyphLabel(scene, "Spark" + std::to_string(i), firework, PopupGlyph::Star, i % 2 ? 40.0f : 56.0f,
                   i % 3 ? PopupColors::Gold : PopupColors::GemBlue, sparks[i]);
    }
    // The stars hang under this one object, so a single SetActive shows or hides them together.
    firework.SetActive(false);
    popup._firework = &firework;

    Engine::Image& badge = Style::CreatePanel(scene, "Badge", panel, {180.0f, 180.0f}, PopupColors::Gold, 90.0f, {0.0f, 170.0f});
    badge.RaycastTarget = false;
    GlyphLabel(scene, "Trophy", badge.GetGameObject(), PopupGlyph::Trophy, 96.0f, Style::Colors::TextLight);
    popup._houseName = &Style::CreateLabel(scene, "_houseName", panel, "", 50.0f, Style::Colors::TextDark, {960.0f, 80.0f},
                                           {0.0f, 20.0f});
    // The three reward chips sit 330 apart, at -330, 0 and 330, with their amounts left empty for
    // the popup to fill in.
    popup._expReward = &AmountChip(scene, "_expReward", panel, PopupGlyph::Star, Style::Colors::Fill, "", {-330.0f, -110.0f});
    // Applies to the experience chip alone; gold and gems keep the size AmountChip gives them.
    popup._expReward->FontSize = 34.0f;
    popup._goldReward = &AmountChip(scene, "_goldReward", panel, PopupGlyph::Coins, PopupColors::Gold, "", {0.0f, -110.0f});
    popup._gemReward = &AmountChip(scene, "_gemReward", panel, PopupGlyph::Gem, PopupColors::GemBlue, "", {330.0f, -110.0f});
    popup._exit = &Labelled(Style::CreateButton(scene, "_exit", panel, "太棒了", {380.0f, 120.0f}, Style::Colors::Play,
                                                {0.0f, -260.0f}, PopupGlyph::Check),
                            "_exit");
    return popup;
}

// Follows the layout of AddFinishBuilding, with the Cancel colour on header, badge and confirming
// button.
RemoveBuilding& AddRemoveBuilding(Engine::Scene& scene, Engine::GameObject& canvas) {
    PopupFrame frame = MakePopupFrame(scene, canvas, "RemoveBuilding", {960.0f, 600.0f}, "拆除建筑", Style::Colors::Cancel);
    Engine::GameObject& panel = *frame.Panel;
    auto& popup = frame.Root->AddComponent<RemoveBuilding>();
    popup._panel = frame.Panel;
    popup.PopupNameUIStack = Analytics::POP_UP_NAME::_remove_building;
    Engine::Image& badge = Style::CreatePanel(scene, "Badge", panel, {170.0f, 170.0f}, Style::Colors::Cancel, 85.0f, {0.0f, 110.0f});
    badge.RaycastTarget = false;
    GlyphLabel(scene, "Trash", badge.GetGameObject(), PopupGlyph::Trash, 84.0f, Style::Colors::TextLight);
    // The question is the same for every building, so the popup keeps no pointer to this label.
    Style::CreateLabel(scene, "Question", panel, "确定要拆除这座建筑吗?", 44.0f, Style::Colors::TextDark, {840.0f, 90.0f},
                       {0.0f, -40.0f});
    // Here the Cancel colour marks the button that confirms, the reverse of AddFinishBuilding,
    // where it marks the refusing one.
    popup._yesButton = &Labelled(Style::CreateButton(scene, "_yesButton", panel, "拆除", {320.0f, 120.0f},
                                                     Style::Colors::Cancel, {-190.0f, -200.0f}, PopupGlyph::Trash),
                                 "_yesButton");
    popup._noButton = &Labelled(Style::CreateButton(scene, "_noButton", panel, "取消", {320.0f, 120.0f}, Style::Colors::Sky,
                                                    {190.0f, -200.0f}),
                                "_noButton");
    popup._exit = &Labelled(*frame.Close, "_exit");
    return popup;
}

}  // namespace Brickvale
