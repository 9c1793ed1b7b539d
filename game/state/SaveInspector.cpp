/*
 * Shows, checks and writes save files, returning 0 for success and 1 for failure, with problems
 * described on `err`. ShowSave and CheckSave both start from Read, which has already reported a
 * bad file when it gives nothing. A record's kind is told by its keys: NameUser marks a player
 * record and is tested first, PreviousDate marks a mission record. WriteSave tries the input as
 * its record type before it writes, so a misfit leaves the file untouched.
 */
#include "game/state/SaveInspector.h"

#include <istream>
#include <iterator>
#include <ostream>

#include "engine/core/JsonText.h"

#include "game/state/MissionData.h"
#include "game/state/SaveSystem.h"
#include "game/state/UserData.h"

namespace Brickvale {
namespace {
// The file's JSON, or an error already written to err.
std::optional<Json> Read(const std::filesystem::path& file, const SaveKey& key, std::ostream& err) {
    const auto read = SaveSystem::ReadFile(file, key);
    switch (read.Status) {
        case SaveSystem::ReadStatus::Missing:
            err << file.string() << ": no such file\n";
            return std::nullopt;
        case SaveSystem::ReadStatus::Damaged:
            err << file.string() << ": cannot be read: " << read.Error << "\n";
            return std::nullopt;
        case SaveSystem::ReadStatus::Ok: break;
    }
    return read.Json;
}
}  // namespace

int ShowSave(const std::filesystem::path& file, const SaveKey& key, bool raw, std::ostream& out, std::ostream& err) {
    const auto json = Read(file, key, err);
    if (!json) return 1;
    // An indent of -1 puts everything on one line; 2 gives indented lines. The replace handler
    // prints invalid UTF-8 as a replacement character, where the default handler would throw and
    // show nothing.
    out << json->dump(raw ? -1 : 2, ' ', false, Json::error_handler_t::replace) << "\n";
    return 0;
}

int CheckSave(const std::filesystem::path& file, const SaveKey& key, std::ostream& out, std::ostream& err) {
    const auto json = Read(file, key, err);
    if (!json) return 1;
    // Converting is the check. A mission record whose CurrentMainMission is "two" throws, and the
    // catch reports that field "CurrentMainMission" is not a number. An absent mission key is no
    // error, since the reader leaves that field at its default.
    try {
        // A file that holds null was read successfully, so this is a result on `out` and returns
        // 0, unlike a failed Read.
        if (json->is_null()) {
            out << file.string() << ": reads; it holds no record (null)\n";
        } else if (json->is_object() && json->contains("NameUser")) {
            const auto record = json->get<UserData>();
            out << file.string() << ": reads; player record \"" << record.NameUser << "\", level " << record.Level
                << ", " << record.ItemDatas.size() << " stock entries, " << record.AutoBuildingSavings.size()
                << " placed buildings\n";
        } else if (json->is_object() && json->contains("PreviousDate")) {
            const auto record = json->get<MissionData>();
            out << file.string() << ": reads; mission record, main mission " << record.CurrentMainMission
                << ", daily missions drawn " << FormatLocalDateTime(record.PreviousDate) << "\n";
        } else {
            // Other JSON still counts as readable and returns 0 here, while WriteSave refuses the
            // same content.
            out << file.string() << ": decrypts to JSON, but to neither a player nor a mission record\n";
        }
    } catch (const std::exception& e) {
        err << file.string() << ": decrypts, but the record does not fit: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

int WriteSave(const std::filesystem::path& file, const SaveKey& key, std::istream& input, std::ostream& err) {
    // Stream buffer iterators take each character as it is, white space included, up to the end of
    // the input.
    const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    Engine::JsonTextError error;
    const auto json = Engine::ParseJsonText<Json>(text, error);
    if (!json) {
        err << "the input is not JSON: " << error.Message() << "\n";
        return 1;
    }
    // The converted records are thrown away; what matters is whether the conversion throws.
    try {
        if (json->is_object() && json->contains("NameUser")) {
            (void)json->get<UserData>();
        } else if (json->is_object() && json->contains("PreviousDate")) {
            (void)json->get<MissionData>();
        } else {
            err << "the input is neither a player record nor a mission record\n";
            return 1;
        }
    } catch (const std::exception& e) {
        err << "the record does not fit: " << e.what() << "\n";
        return 1;
    }
    // Passes on the parsed input, not a record converted from it, so its key order and any keys
    // that no field claims are still there.
    if (!SaveSystem::WriteFile(file, *json, key)) {
        err << file.string() << ": cannot be written\n";
        return 1;
    }
    return 0;
}

}  // namespace Brickvale
