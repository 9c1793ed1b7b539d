/*
 * Pushes popups onto the screen stack on request, and returns false with nothing changed when the
 * manager or the popup is unset.
 */
#include "game/ui/DataManagerPopups.h"

#include "game/screens/UIManager.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/RunOutBlock.h"

namespace Brickvale {

bool DataManagerPopups::ShowPopupLevel(int lastLevel) {
    if (!UIManager || !PopupLevel) return false;
    // Set before the push, so the level is in place when the popup opens.
    PopupLevel->SetLastLevel(lastLevel);
    UIManager->PushUIToStack(PopupLevel->ID());
    return true;
}

bool DataManagerPopups::ShowRunOutBlock(int itemId) {
    if (!UIManager || !RunOutBlock) return false;
    RunOutBlock->SetBlock(itemId);
    UIManager->PushUIToStack(RunOutBlock->ID());
    return true;
}

bool DataManagerPopups::Push(const UIStack* screen) {
    if (!UIManager || !screen) return false;
    UIManager->PushUIToStack(screen->ID());
    return true;
}

}  // namespace Brickvale
