#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/SaveKey.h"

namespace Brickvale {

// A save file's bytes: a fresh random 16-byte IV, then AES-128-CBC with PKCS#7
// padding over the plaintext. Empty on a cipher failure (logged).
std::vector<unsigned char> EncryptSave(std::string_view plaintext, const SaveKey& key);

struct DecryptResult {
    bool Ok = false;
    std::string Plaintext;
    std::string Error;  // why it failed, for the player and the log
};

DecryptResult DecryptSave(std::span<const unsigned char> file, const SaveKey& key);

}  // namespace Brickvale
