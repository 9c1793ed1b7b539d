#include "game/state/SaveSystem.h"

#include <fstream>
#include <iterator>
#include <vector>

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
        return {};
    }
    return FileIn(platform->DataFolder(), saveName);
}

const Brickvale::SaveKey& SaveSystem::Key() {
    static const Brickvale::SaveKey key = Brickvale::ConfiguredSaveKey();
    return key;
}

SaveSystem::ReadResult SaveSystem::ReadFile(const fs::path& file, const Brickvale::SaveKey& key) {
    ReadResult result;
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return result;
    result.Status = ReadStatus::Damaged;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.Error = "the file cannot be opened";
        return result;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Brickvale::DecryptResult plain = Brickvale::DecryptSave(bytes, key);
    if (!plain.Ok) {
        result.Error = plain.Error;
        return result;
    }
    result.Json = Brickvale::Json::parse(plain.Plaintext, nullptr, false);
    if (result.Json.is_discarded()) {
        result.Json = nullptr;
        result.Error = "the decrypted text is not JSON (wrong key or damaged data)";
        return result;
    }
    result.Status = ReadStatus::Ok;
    return result;
}

bool SaveSystem::WriteFile(const fs::path& file, const Brickvale::Json& record, const Brickvale::SaveKey& key) {
    if (file.empty()) return false;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Engine::Log::error("Cannot create the save folder {}: {}", file.parent_path().string(), ec.message());
        return false;
    }
    const auto bytes = Brickvale::EncryptSave(record.dump(-1, ' ', false, Brickvale::Json::error_handler_t::replace), key);
    if (bytes.empty()) return false;
    return Engine::WriteFileAtomically(file, bytes);
}
