#pragma once
#include <filesystem>

namespace Brickvale {

class PlayerManager;

// The player's flight and look as a designer sets them, from the "player"
// object of content/settings.json: flySpeed (vertical factor: units per
// second = flySpeed × the fixed step), maxFlySpeed and maxFlyAcceleration
// (horizontal flight), lookDegreesPerPixel (desktop) and touchLookHalfTurns
// (half turns for a drag across the screen's width). Fields left out keep
// the component's values; no file or no "player" object changes nothing.
// A wrong value throws ContentError naming the file and the field.
void ApplyPlayerTuning(PlayerManager& player, const std::filesystem::path& settingsFile);

}  // namespace Brickvale
