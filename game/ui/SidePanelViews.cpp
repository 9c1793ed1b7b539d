/*
 * Builds the widget trees of the settings, rating and thank-you popups in code and connects them
 * to their panel components. Each Add function makes a popup frame, adds the component to the
 * frame's root, and stores the created widgets in the component's public fields. Those fields have
 * to be filled before the component's Awake runs, because that is where handlers are attached. The
 * file also reads the store page address from the content folder and tells whether this is a
 * development build.
 */
#include "game/ui/SidePanelViews.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/BasicWidgets.h"
#include "engine/ui/InputField.h"
#include "game/screens/UIStyle.h"
#include "game/ui/PopupViews.h"
#include "game/ui/RatingPanel.h"
#include "game/ui/SettingPanel.h"

namespace Brickvale {
namespace Style = UIStyle;
namespace {
constexpr glm::vec4 OnColor{0.31f, 0.80f, 0.36f, 1.0f};
constexpr glm::vec4 OffColor{0.55f, 0.55f, 0.58f, 1.0f};

// Returns the same button, so a creation call can be wrapped and assigned in one expression.
Engine::Button& Named(Engine::Button& button, const char* reportName) {
    button.ReportName = reportName;
    return button;
}

// A switch: an icon button with an "on" and an "off" badge under it.
Engine::Button& Switch(Engine::Scene& scene, Engine::GameObject& panel, const char* name, const char* label, char32_t glyph,
                       glm::vec2 at, Engine::GameObject*& on, Engine::GameObject*& off) {
    // The object name doubles as the report name, so renaming the widget also changes what is
    // reported for it.
    Engine::Button& button = Named(Style::CreateButton(scene, name, panel, label, {270.0f, 130.0f}, Style::Colors::Sky, at, glyph), name);
    auto badge = [&](const char* badgeName, const char* text, glm::vec4 color) {
        Engine::Image& image = Style::CreatePanel(scene, badgeName, button.GetGameObject(), {110.0f, 50.0f}, color, 25.0f,
                                                  {0.0f, -95.0f});
        // The badge is only a display, so it is kept from catching pointer input itself.
        image.RaycastTarget = false;
        Style::CreateLabel(scene, "Text", image.GetGameObject(), text, 28.0f, Style::Colors::TextLight, {110.0f, 50.0f});
        return &image.GetGameObject();
    };
    // Both badge objects are handed back through the reference parameters; the panel's toggle
    // later activates one and deactivates the other.
    on = badge("TurnOn", "开", OnColor);
    off = badge("TurnOff", "关", OffColor);
    // Matches the panel's status flags, which start as true; the two must agree or the first tap
    // would show the wrong badge.
    off->SetActive(false);
    return button;
}

Engine::InputField& NameField(Engine::Scene& scene, Engine::GameObject& panel, glm::vec2 at) {
    // The box is both the background and the owner of the input field, and the typed text and the
    // hint are its children, laid over each other at the same size and alignment.
    Engine::Image& box = Style::CreatePanel(scene, "_textNameInputField", panel, {560.0f, 90.0f}, glm::vec4(1.0f), 20.0f, at);
    Engine::Text& text = Style::CreateLabel(scene, "Text", box.GetGameObject(), "", 36.0f, Style::Colors::TextDark, {520.0f, 80.0f});
    text.Alignment = Engine::TextAnchor::MiddleLeft;
    Engine::Text& hint = Style::CreateLabel(scene, "Placeholder", box.GetGameObject(), "输入名字", 36.0f,
                                            glm::vec4(0.6f, 0.6f, 0.6f, 1.0f), {520.0f, 80.0f});
    hint.Alignment = Engine::TextAnchor::MiddleLeft;
    auto& field = box.GetGameObject().AddComponent<Engine::InputField>();
    field.TextComponent = &text;
    field.Placeholder = &hint;
    field.CharacterLimit = 0;  // the panel itself refuses a name too long
    return field;
}
}  // namespace

// Decided at compile time by the macro, so it cannot change while the game runs.
bool DevelopmentBuild() {
#ifdef BRICKVALE_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

// Returns an empty string on failure instead of throwing, so a bad panels.json does not stop the
// scene from being built.
std::string LoadStorePage() {
    const auto file = Engine::ContentFolder() / "ui" / "panels.json";
    try {
        std::ifstream in(file);
        // Thrown so that a file that cannot be opened takes the same path as malformed JSON, a
        // missing "StorePage" key or a value that is not a string: all of them land in the catch
        // below and are logged.
        if (!in) throw std::runtime_error("cannot open the file");
        return nlohmann::json::parse(in).at("StorePage").get<std::string>();
    } catch (const std::exception& e) {
        Engine::Log::error("Store page in {}: {}; rating opens no store", file.string(), e.what());
        return {};
    }
}

SettingPanel& AddSettingPanel(Engine::Scene& scene, Engine::GameObject& canvas) {
    // The component goes on the frame's root, while the widgets hang under its inner panel, which
    // the component also keeps in _panel.
    PopupFrame frame = MakePopupFrame(scene, canvas, "SettingPanel", {1120.0f, 800.0f}, "设置");
    Engine::GameObject& panel = *frame.Panel;
    auto& popup = frame.Root->AddComponent<SettingPanel>();
    popup._panel = frame.Panel;
    popup.PopupNameUIStack = Analytics::POP_UP_NAME::_setting;
    popup.TrackingFromUIStack = Analytics::FROM::_play_screen;
    // The frame brings its own close button, so the popup reuses that one as its exit.
    popup._exit = &Named(*frame.Close, "_exit");

    popup._music = &Switch(scene, panel, "_music", "音乐", SideGlyph::Music, {-330.0f, 200.0f}, popup._turnOnMusic, popup._turnOffMusic);
    popup._sound = &Switch(scene, panel, "_sound", "音效", SideGlyph::Volume, {0.0f, 200.0f}, popup._turnOnSound, popup._turnOffSound);
    popup._vibration = &Switch(scene, panel, "_vibration", "振动", SideGlyph::Mobile, {330.0f, 200.0f},
                               popup._turnOnVibration, popup._turnOffVibration);

    Style::CreateLabel(scene, "NameLabel", panel, "名字", 38.0f, Style::Colors::TextDark, {200.0f, 80.0f}, {-400.0f, 10.0f});
    // The field and the label below it start empty; SettingPanel::Awake fills both with the stored
    // name.
    popup._textNameInputField = &NameField(scene, panel, {80.0f, 10.0f});
    popup._nameText = &Style::CreateLabel(scene, "_nameText", panel, "", 26.0f, Style::Colors::PanelEdge, {560.0f, 40.0f},
                                          {80.0f, -55.0f});

    Style::CreateLabel(scene, "SensitivityLabel", panel, "视角灵敏度", 34.0f, Style::Colors::TextDark, {240.0f, 80.0f},
                       {-400.0f, -120.0f});
    // A progress bar turned into a slider by making it interactive. Its range and value are not
    // set here but in SettingPanel::Awake.
    Engine::Slider& slider = Style::CreateProgressBar(scene, "_lookSensitivity", panel, {560.0f, 44.0f}, {80.0f, -120.0f});
    slider.Interactable = true;
    popup._lookSensitivity = &slider;

    popup._home = &Named(Style::CreateButton(scene, "_home", panel, "返回菜单", {380.0f, 120.0f}, Style::Colors::Confirm,
                                             {0.0f, -280.0f}, SideGlyph::House),
                         "_home");
    // In other builds the button is not created and _hackGame stays null, which Awake checks
    // before attaching its handler.
    if (DevelopmentBuild()) {
        popup._hackGame = &Named(Style::CreateButton(scene, "_hackGame", panel, "", {90.0f, 90.0f}, OffColor,
                                                     {-470.0f, -300.0f}, SideGlyph::Bug),
                                 "_hackGame");
    }
    return popup;
}

// StorePage and _thankRatingPanel are not set here; whoever builds the scene has to fill them in.
RatingPanel& AddRatingPanel(Engine::Scene& scene, Engine::GameObject& canvas) {
    PopupFrame frame = MakePopupFrame(scene, canvas, "RatingPanel", {1040.0f, 660.0f}, "给我们评分", PopupColors::Gold);
    Engine::GameObject& panel = *frame.Panel;
    auto& popup = frame.Root->AddComponent<RatingPanel>();
    popup._panel = frame.Panel;
    popup.PopupNameUIStack = Analytics::POP_UP_NAME::_rating;
    popup._back = &Named(*frame.Close, "_back");
    Style::CreateLabel(scene, "Question", panel, "喜欢积木谷吗?", 44.0f, Style::Colors::TextDark, {900.0f, 80.0f}, {0.0f, 150.0f});
    // The order of the names is the order of the stars: index 0 is one star and index 4 is five.
    static constexpr const char* names[] = {"_starOne", "_starTwo", "_starThree", "_starFour", "_starFive"};
    for (std::size_t i = 0; i < 5; ++i) {
        // Centres the row on the panel: x runs -340, -170, 0, 170, 340. With stars 150 wide, a
        // step of 170 leaves a gap of 20.
        const glm::vec2 at{-340.0f + 170.0f * static_cast<float>(i), 10.0f};
        Engine::Button& star = Named(Style::CreateButton(scene, names[i], panel, "", {150.0f, 150.0f}, Style::Colors::Track, at), names[i]);
        // The faint star is always visible as the empty state. The gold one has the same size and
        // place and starts hidden, so lighting a star only means activating that second object.
        GlyphLabel(scene, "Star", star.GetGameObject(), SideGlyph::Star, 90.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
        Engine::Text& lit = GlyphLabel(scene, "Highlight", star.GetGameObject(), SideGlyph::Star, 90.0f, PopupColors::Gold);
        lit.GetGameObject().SetActive(false);
        // Both arrays share the index, so the highlight at i belongs to the button at i.
        popup._highlightStars[i] = &lit.GetGameObject();
        popup._stars[i] = &star;
    }
    popup._ratingGame = &Named(Style::CreateButton(scene, "_ratingGame", panel, "评分", {380.0f, 120.0f}, Style::Colors::Play,
                                                   {0.0f, -200.0f}, SideGlyph::Heart),
                               "_ratingGame");
    return popup;
}

ThankRatingPanel& AddThankRatingPanel(Engine::Scene& scene, Engine::GameObject& canvas) {
    PopupFrame frame = MakePopupFrame(scene, canvas, "ThankRatingPanel", {960.0f, 560.0f}, "谢谢!", Style::Colors::Play);
    Engine::GameObject& panel = *frame.Panel;
    auto& popup = frame.Root->AddComponent<ThankRatingPanel>();
    popup._panel = frame.Panel;
    popup.PopupNameUIStack = Analytics::POP_UP_NAME::_thank_rating;
    // The close button and the large button below are kept in separate fields, so the panel can
    // attach a handler to each.
    popup._exit = &Named(*frame.Close, "_exit");
    GlyphLabel(scene, "Heart", panel, SideGlyph::Heart, 110.0f, Style::Colors::Cancel, {0.0f, 90.0f});
    Style::CreateLabel(scene, "Thanks", panel, "感谢你的评价!", 44.0f, Style::Colors::TextDark, {860.0f, 80.0f}, {0.0f, -40.0f});
    popup._backOther = &Named(Style::CreateButton(scene, "_backOther", panel, "继续游戏", {380.0f, 120.0f}, Style::Colors::Play,
                                                  {0.0f, -180.0f}, SideGlyph::Check),
                              "_backOther");
    return popup;
}

}  // namespace Brickvale
