#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "game/state/ModelDefinition.h"

namespace Brickvale::ModelTool {

// Draws building models as shop icons with the game's own renderer, offscreen
// (Mesa's software renderer when there is no GPU): the finished building in
// its real blocks, seen from the front left and a little above, filling a
// square PNG with a transparent background.
class IconRenderer {
public:
    // Throws std::runtime_error when no offscreen GL context can be made.
    explicit IconRenderer(int size);
    ~IconRenderer();

    // False with `error` set when the model cannot be drawn or the file written.
    bool Render(const ModelDefinition& model, const std::filesystem::path& png, std::string& error);

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
    int _size;
};

}  // namespace Brickvale::ModelTool
