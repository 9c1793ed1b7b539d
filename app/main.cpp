/*
 * Passes the arguments to RunGame and returns its exit code.
 */
#include "app/src/RunGame.h"

int main(int argc, char** argv) { return Brickvale::App::RunGame(argc, argv); }
