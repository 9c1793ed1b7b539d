#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/state/JsonValues.h"
#include "game/state/SaveKey.h"

// Reads and writes the encrypted save files "<data folder>/SavesData/<name>.dat".
class SaveSystem {
public:
    enum class ReadStatus { Missing, Ok, Damaged };
    struct ReadResult {
        ReadStatus Status = ReadStatus::Missing;
        Brickvale::Json Json;  // the JSON null when the file holds no record
        std::string Error;     // why a damaged file did not read
    };

    // Why an existing file gave no record; Damaged stays false for a missing one.
    struct LoadFailure {
        bool Damaged = false;
        std::filesystem::path File;
        std::string Error;
    };

    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder, std::string_view saveName);
    // The file in the running game's data folder.
    static std::filesystem::path PathFor(std::string_view saveName);
    // The key of this run (see ConfiguredSaveKey), read once.
    static const Brickvale::SaveKey& Key();

    // Larger than any record the game writes: such a file is not a save.
    static constexpr std::uintmax_t MaxFileBytes = 256u << 20;

    // Never throws: a file that is a folder, too large, unreadable, not
    // decryptable or not JSON (or nested too deep) is Damaged with a reason.
    static ReadResult ReadFile(const std::filesystem::path& file, const Brickvale::SaveKey& key);
    // Removes the temporary files of writes that never finished, in the save
    // folder and the data folder above it.
    static void CleanUpInterruptedWrites();

    // Atomic: the old file stays whole if the write fails part-way.
    static bool WriteFile(const std::filesystem::path& file, const Brickvale::Json& record,
                          const Brickvale::SaveKey& key);

    // The record, or nothing when the file is missing, holds the JSON null or
    // cannot be read; `failure` tells the last case apart.
    template <typename T>
    static std::optional<T> LoadData(std::string_view saveName, LoadFailure* failure = nullptr) {
        const auto file = PathFor(saveName);
        ReadResult read = ReadFile(file, Key());
        if (read.Status == ReadStatus::Ok && !read.Json.is_null()) {
            try {
                return read.Json.template get<T>();
            } catch (const std::exception& e) {
                read.Status = ReadStatus::Damaged;
                read.Error = std::string("the record does not fit: ") + e.what();
            }
        }
        if (read.Status == ReadStatus::Damaged && failure) *failure = {true, file, read.Error};
        return std::nullopt;
    }

    template <typename T>
    static bool SaveData(const T& record, std::string_view saveName) {
        return WriteFile(PathFor(saveName), Brickvale::Json(record), Key());
    }
};
