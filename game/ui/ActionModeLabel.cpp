/*
 * Builds the play screen's action line and keeps its words in step with the player: the factory
 * makes the text and hands the component its pointers, and the update compares the player's
 * current action with what is shown.
 */
#include "game/ui/ActionModeLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/BasicWidgets.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerManager.h"
#include "game/screens/UIStyle.h"

namespace Brickvale {

void ActionModeLabel::Update() {
    if (!Label || !Player) return;
    const bool hitting = Player->GetCurrentAction() == CurrentAction::Hit;
    const char* text = hitting ? HitText : BuildText;
    // Written only on a change, so frames with the same action leave the text alone.
    if (Label->GetText() != text) Label->SetText(text);
}

ActionModeLabel& AddActionModeLabel(Engine::Scene& scene, Engine::GameObject& parent, PlayerManager& player) {
    namespace Style = UIStyle;
    Engine::Text& text = Style::CreateLabel(scene, "ActionMode", parent, ActionModeLabel::BuildText, 30.0f,
                                            Style::Colors::TextLight, {640.0f, 50.0f});
    Engine::RectTransform& rect = *text.GetComponent<Engine::RectTransform>();
    // Just above the toolbar, where the eye goes when choosing a block.
    rect.AnchorMin = rect.AnchorMax = {0.5f, 0.0f};
    // With the pivot on the bottom edge, the 50-high label spans 200 to 250 above the parent's
    // bottom.
    rect.Pivot = {0.5f, 0.0f};
    rect.AnchoredPosition = {0.0f, 200.0f};
    text.OutlineStyle = Engine::Text::Outline{Style::Colors::Outline, 2.5f};
    auto& label = text.GetGameObject().AddComponent<ActionModeLabel>();
    label.Label = &text;
    label.Player = &player;
    return label;
}

}  // namespace Brickvale
