#pragma once

namespace Voxel {
class VoxelEnvironment;
}

namespace Brickvale {

class InputControllerBase;

// Gives the world its one active input controller: the touch scheme on a
// touch device (or with --touch), the keyboard-and-mouse scheme otherwise.
// The other scheme's object is switched off so it never hears input; the
// world switches the chosen one on and calls its Init when it is ready.
// Returns the chosen controller (the other one when the wanted is missing).
InputControllerBase* ChooseInputScheme(Voxel::VoxelEnvironment& world, InputControllerBase* touch,
                                       InputControllerBase* keyboardMouse, bool touchDevice);

}  // namespace Brickvale
