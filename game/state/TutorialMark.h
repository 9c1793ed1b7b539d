#pragma once

namespace Brickvale {

// Whether a new player's tutorial is still to be taught. The mark is a
// preference ("TutorialPending"): set when the first record is made, cleared
// when the player leaves the tutorial by its own buttons or finishes it, so
// quitting the game mid-tutorial brings the tutorial back on the next start.
// Without a data folder (no platform) the tutorial is never pending.
[[nodiscard]] bool TutorialPending();
void SetTutorialPending(bool pending);

}  // namespace Brickvale
