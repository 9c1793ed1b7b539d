#pragma once

namespace Brickvale::App {

// The whole program: parse the command line, run the frames, write the report.
int RunGame(int argc, const char* const* argv);

}  // namespace Brickvale::App
