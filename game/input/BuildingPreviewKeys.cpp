/*
 * Looks up four input actions by name and gives each a listener that forwards to one preview
 * command. Each call adds new listeners, so call it once per controller.
 */
#include "game/input/BuildingPreviewKeys.h"

namespace Brickvale {

void SubscribeBuildingPreviewKeys(InputController& input, std::function<InputBuildingPreview*()> preview) {
    using Command = void (InputBuildingPreview::*)();
    const std::pair<const char*, Command> bindings[] = {
        {"BuildingPreview/Rotate Building", &InputBuildingPreview::RotateBuildingPreview},
        {"BuildingPreview/Place Building", &InputBuildingPreview::PlaceBuildingPreview},
        {"BuildingPreview/Place And Finish Building", &InputBuildingPreview::PlaceAndFinishBuildingPreview},
        {"BuildingPreview/Cancel Building", &InputBuildingPreview::CancelBuildingPreview},
    };
    for (const auto& [name, command] : bindings) {
        Engine::InputAction* action = input.asset().FindAction(name);
        if (!action) continue;
        // The preview is fetched at each key press, so it may change after binding. The command is
        // copied because a C++17 lambda cannot capture a structured binding by name.
        action->Performed.AddListener([preview, command = command](const Engine::InputAction::CallbackContext&) {
            if (InputBuildingPreview* target = preview()) (target->*command)();
        });
    }
}

}  // namespace Brickvale
