#pragma once
#include <filesystem>
#include <iosfwd>

#include "game/state/SaveKey.h"

namespace Brickvale {

// What `brickvale-save` does, kept here so tests run it for real.
// Both return the exit code: 0 the file reads, 1 it does not.

// Decrypts FILE and prints its JSON (indented unless raw).
int ShowSave(const std::filesystem::path& file, const SaveKey& key, bool raw, std::ostream& out, std::ostream& err);
// Says whether FILE reads, and as which record.
int CheckSave(const std::filesystem::path& file, const SaveKey& key, std::ostream& out, std::ostream& err);
// Encrypts a player or mission record's JSON into FILE (atomically); JSON
// that is neither record is refused and FILE left as it was.
int WriteSave(const std::filesystem::path& file, const SaveKey& key, std::istream& json, std::ostream& err);

}  // namespace Brickvale
