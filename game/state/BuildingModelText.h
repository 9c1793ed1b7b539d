#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "game/state/ModelDefinition.h"

namespace Brickvale {

// A building model as layered text (content/buildings/README.md):
//
//   size 5 4 3            cells along x, y (up) and z
//   offset 0              optional vertical offset
//   block S Stone         a symbol for a block type ...
//   block R Red Wool #c03028   ... with an optional tint
//   layer 0               then one row per z, one symbol per x; '.' is empty
//   layers 1-3            rows that repeat on every layer of the range
//
// Layers go up in order; a layer not given is empty. Each block becomes a
// bit of its outline type "<block> Trans", in cell order. Throws
// CatalogueError naming `where` and the line of a mistake.
ModelDefinition ParseModelText(std::string_view text, const std::string& where);

// Reads a model file; the message of a mistake names the file.
ModelDefinition LoadModelFile(const std::filesystem::path& file);

// "#rrggbb" or "#rrggbbaa" as 0xRRGGBBAA; false when it is neither.
bool ParseModelColor(std::string_view text, std::uint32_t& color);

}  // namespace Brickvale
