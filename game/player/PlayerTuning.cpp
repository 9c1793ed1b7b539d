/*
 * Overrides the player's flight and look values from the settings file. Each field is read with a
 * permitted range and with the player's present value as its default, so a field left out keeps
 * what it had.
 */
#include "game/player/PlayerTuning.h"

#include "game/player/PlayerManager.h"
#include "game/world/ContentReader.h"

namespace Brickvale {

void ApplyPlayerTuning(PlayerManager& player, const std::filesystem::path& settingsFile) {
    // With the error code, a failed file check does not throw; it counts as a missing file.
    std::error_code ec;
    if (!std::filesystem::exists(settingsFile, ec)) return;
    const std::string name = settingsFile.string();
    const nlohmann::json json = ContentNode::ParseFile(settingsFile, name);
    const ContentNode root(json, name, "");
    const auto tuning = root.OptionalField("player");
    if (!tuning) return;
    const auto number = [&](const char* key, double min, double max, float current) {
        return static_cast<float>(tuning->Number(key, min, max, static_cast<double>(current)));
    };
    // Fields are assigned one after another, so call this once the player's own defaults are in
    // place.
    player._flySpeed = number("flySpeed", 0.0, 5000.0, player._flySpeed);
    player._maxFlySpeed = number("maxFlySpeed", 0.0, 100.0, player._maxFlySpeed);
    player._maxFlyAcceleration = number("maxFlyAcceleration", 0.0, 1000.0, player._maxFlyAcceleration);
    player._mouseLook.DegreesPerPixel = number("lookDegreesPerPixel", 0.001, 5.0, player._mouseLook.DegreesPerPixel);
    player._mouseLook.TouchHalfTurnsPerWidth =
        number("touchLookHalfTurns", 0.05, 10.0, player._mouseLook.TouchHalfTurnsPerWidth);
}

}  // namespace Brickvale
