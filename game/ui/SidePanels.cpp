/*
 * Creates the five side screens, appends them to the UI manager's screen list and links them with
 * the objects named in the wiring. The screens come first because the later steps hand their
 * pointers on. Wiring entries may be null: the map stores its entries as they are, while objects
 * that would receive a pointer are tested before they are written to.
 */
#include "game/ui/SidePanels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/BasicWidgets.h"
#include "game/input/DualTouchController.h"
#include "game/player/PlayerManager.h"
#include "game/screens/UIManager.h"
#include "game/ui/CompleteBuilding.h"
#include "game/ui/DataManagerPopups.h"
#include "game/ui/Guild.h"
#include "game/ui/MiniMap.h"
#include "game/ui/PlayScreenWidgets.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/RatingPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/SidePanelButtons.h"
#include "game/ui/SidePanelViews.h"

namespace Brickvale {
namespace {
constexpr glm::vec2 TopRight{1.0f, 1.0f};

// Under the balances on the right, clear of the shop button of the touch scheme.
SidePanelButtons& AddButtons(Engine::Scene& scene, Engine::GameObject& parent) {
    Engine::GameObject& group = scene.CreateObject("SidePanelButtons", &parent);
    group.AddComponent<Engine::RectTransform>().Stretch();
    auto& buttons = group.AddComponent<SidePanelButtons>();
    auto button = [&](const char* name, char32_t glyph, glm::vec2 offset) {
        Engine::Button& made = PlayWidgets::IconButton(scene, name, group, glyph, 110.0f, TopRight, offset);
        made.ReportName = name;
        return &made;
    };
    // Offsets run from the top right anchor, negative being left and down. The setting and guild
    // buttons share the row at -300, and the map button sits 130 above the guild button in the
    // column at -180.
    buttons._buttonMiniMap = button("ButtonMiniMap", SideGlyph::Map, {-180.0f, -170.0f});
    buttons._buttonSetting = button("ButtonSetting", SideGlyph::Gear, {-40.0f, -300.0f});
    buttons._guildButton = button("ButtonGuild", SideGlyph::Book, {-180.0f, -300.0f});
    return buttons;
}
}  // namespace

SidePanels AddSidePanels(Engine::Scene& scene, Engine::GameObject& canvas, UIManager& ui, const SidePanelWiring& wiring) {
    SidePanels made;
    made.Setting = &AddSettingPanel(scene, canvas);
    made.ThankRating = &AddThankRatingPanel(scene, canvas);
    made.Rating = &AddRatingPanel(scene, canvas);
    made.Map = &AddMiniMap(scene, canvas);
    made.Guide = &AddGuild(scene, canvas, wiring.TouchScheme);
    // UIManager::Awake gives each screen its list index as id, so appending keeps the ids of
    // screens already listed and this order fixes the new ones: after n screens, the setting panel
    // gets n and the guide n + 4. The list must be complete before Awake runs, since that is where
    // Init is called.
    for (UIStack* screen : std::initializer_list<UIStack*>{made.Setting, made.Rating, made.ThankRating, made.Map, made.Guide})
        ui._prefabUIStack.push_back(screen);

    made.Rating->_thankRatingPanel = made.ThankRating;
    made.Rating->StorePage = LoadStorePage();
    made.Map->_player = wiring.Player;
    made.Map->_dualTouchController = wiring.Touch;
    made.Map->_touchJoystick = wiring.Joystick;
    made.Map->_notEnoughCoin = wiring.Shortfall;

    // The buttons need the play screen as their parent. Without one, Buttons stays null in the
    // result and the guide gets no _guildButton.
    if (wiring.PlayScreen) {
        made.Buttons = &AddButtons(scene, wiring.PlayScreen->GetGameObject());
        made.Buttons->_uiManager = &ui;
        made.Buttons->_settingPanel = made.Setting;
        made.Buttons->_guild = made.Guide;
        made.Buttons->_player = wiring.Player;
        made.Buttons->_miniMap = made.Map;
        made.Guide->_guildButton = made.Buttons->_guildButton;
    }
    if (wiring.Player) wiring.Player->_miniMap = made.Map;
    if (wiring.Touch) {
        wiring.Touch->_settingPanel = made.Setting;
        wiring.Touch->_guild = made.Guide;
    }
    if (wiring.KeyboardMouse) wiring.KeyboardMouse->_settingPanel = made.Setting;
    if (wiring.Completed) wiring.Completed->_ratingPanel = made.Rating;
    if (wiring.LevelUp) wiring.LevelUp->_ratingPanel = made.Rating;
    // Looked up on the canvas rather than taken from the wiring, so the component must already be
    // attached at this point to receive its two references.
    if (auto* screens = canvas.GetComponent<DataManagerPopups>()) {
        screens->RatingPanel = made.Rating;
        screens->GuidePanel = made.Guide;
    }
    return made;
}

}  // namespace Brickvale
