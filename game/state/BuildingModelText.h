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

// The model as layered text (with `title` as its first comment line) or as
// the JSON object of a catalogue's inline model. Every bit's type must be an
// outline type "<block> Trans"; each block and colour gets a symbol. Throws
// CatalogueError when a bit's type is not an outline type, when two bits share
// a cell or a cell lies outside, or when there are more kinds of block than symbols.
std::string ToModelText(const ModelDefinition& model, const std::string& title);
std::string ToModelJson(const ModelDefinition& model);

// LoadModelFile or LoadModelJsonFile, by the file's extension (".json").
ModelDefinition LoadAnyModelFile(const std::filesystem::path& file);

// "#rrggbb" or "#rrggbbaa" as 0xRRGGBBAA; false when it is neither.
bool ParseModelColor(std::string_view text, std::uint32_t& color);

}  // namespace Brickvale
