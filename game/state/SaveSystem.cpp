/*
 * Moves records between JSON and encrypted files. Reading goes from checks on the file through
 * DecryptSave to ParseJsonText, and a failure on the way comes back as text in the ReadResult.
 * Writing goes the other way, from dump through EncryptSave to an atomic replacement, and returns
 * false on failure. ReadFile and WriteFile take path and key as arguments; PathFor supplies the
 * running game's path and needs the current runtime's Platform service for it.
 */
#include "game/state/SaveSystem.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "game/state/SaveCipher.h"

namespace fs = std::filesystem;

fs::path SaveSystem::FileIn(const fs::path& dataFolder, std::string_view saveName) {
    return dataFolder / "SavesData" / (std::string(saveName) + ".dat");
}

fs::path SaveSystem::PathFor(std::string_view saveName) {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    Engine::Platform* platform = runtime ? runtime->Services().Get<Engine::Platform>() : nullptr;
    if (!platform) {
        Engine::Log::error("No data folder for the save '{}'", saveName);
        // The empty path stands for "no data folder": ReadFile reports it as Missing, WriteFile
        // returns false and CleanUpInterruptedWrites does nothing.
        return {};
    }
    return FileIn(platform->DataFolder(), saveName);
}

const Brickvale::SaveKey& SaveSystem::Key() {
    // The settings are looked up on the first call only; a later change to them has no effect
    // until the game restarts.
    static const Brickvale::SaveKey key = Brickvale::ConfiguredSaveKey();
    return key;
}

SaveSystem::ReadResult SaveSystem::ReadFile(const fs::path& file, const Brickvale::SaveKey& key) {
    ReadResult result;
    std::error_code ec;
    const fs::file_status status = file.empty() ? fs::file_status{} : fs::status(file, ec);
    // Tested before ec, because status can set ec for a path that does not exist as well, and a
    // missing save is not a damaged one.
    if (file.empty() || status.type() == fs::file_type::not_found) return result;
    // From here on an early return means Damaged; only the last step sets Ok.
    result.Status = ReadStatus::Damaged;
    if (ec) {
        result.Error = "the file cannot be looked at: " + ec.message();
        return result;
    }
    if (status.type() != fs::file_type::regular) {
        result.Error = status.type() == fs::file_type::directory ? "it is a folder, not a file" : "it is not a regular file";
        return result;
    }
    const auto size = fs::file_size(file, ec);
    if (ec) {
        result.Error = "the file cannot be read: " + ec.message();
        return result;
    }
    // Checked before the bytes are loaded, so an oversized file is never read into memory; exactly
    // 268435456 bytes still passes.
    if (size > MaxFileBytes) {
        result.Error = "the file is " + std::to_string(size) + " bytes, more than a save can be";
        return result;
    }
    std::vector<unsigned char> bytes;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            result.Error = "the file cannot be opened";
            return result;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) throw std::ios_base::failure("read error");
    } catch (const std::ios_base::failure& e) {
        result.Error = std::string("the file cannot be read: ") + e.what();
        return result;
    }
    Brickvale::DecryptResult plain = Brickvale::DecryptSave(bytes, key);
    if (!plain.Ok) {
        result.Error = plain.Error;
        return result;
    }
    Engine::JsonTextError error;
    auto json = Engine::ParseJsonText<Brickvale::Json>(plain.Plaintext, error);
    if (!json) {
        result.Error = "the decrypted text is not a record (" + error.Message() + "; wrong key or damaged data)";
        return result;
    }
    result.Json = std::move(*json);
    result.Status = ReadStatus::Ok;
    return result;
}

void SaveSystem::CleanUpInterruptedWrites() {
    // The save name is only a means to reach the folder; no file of that name has to exist.
    const fs::path folder = PathFor("SaveData").parent_path();
    if (folder.empty()) return;
    Engine::RemoveLeftoverTemporaries(folder);
    Engine::RemoveLeftoverTemporaries(folder.parent_path());
}

bool SaveSystem::WriteFile(const fs::path& file, const Brickvale::Json& record, const Brickvale::SaveKey& key) {
    if (file.empty()) return false;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Engine::Log::error("Cannot create the save folder {}: {}", file.parent_path().string(), ec.message());
        return false;
    }
    // Invalid UTF-8 in a string is written as the replacement character; the default handler would
    // throw.
    const auto bytes = Brickvale::EncryptSave(record.dump(-1, ' ', false, Brickvale::Json::error_handler_t::replace), key);
    // An empty result is taken as a failure; returning here leaves the existing file untouched.
    if (bytes.empty()) return false;
    return Engine::WriteFileAtomically(file, bytes);
}
