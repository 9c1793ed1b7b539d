/*
 * Replays the title's pop-in whenever the screen is enabled.
 */
#include "game/ui/MenuScreen.h"

#include "game/screens/UIStyle.h"

namespace Brickvale {

void MenuScreen::OnChangeEnable() {
    if (_title) UIStyle::PopIn(*_title, 0.45f);
}

}  // namespace Brickvale
