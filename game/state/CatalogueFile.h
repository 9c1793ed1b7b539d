#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "game/state/JsonValues.h"

namespace Brickvale {

// A catalogue file that cannot be used. The message names the file, the
// entry and the field.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The parsed file; throws CatalogueError when it is missing or not JSON.
Json ReadCatalogueFile(const std::filesystem::path& file);
// root[key], which must be an array.
const Json& RequireArray(const Json& root, const char* key, const std::filesystem::path& file);

// Reads the fields of one catalogue entry, failing with a message that says
// where: `items.json: ItemDatas[3] ("Sand"): field "Price" is missing`.
class EntryReader {
public:
    EntryReader(const std::filesystem::path& file, const char* arrayName, std::size_t index, const Json& entry);

    int Int(const char* field) const;
    int IntAtLeast(const char* field, int minimum) const;
    std::string String(const char* field) const;
    std::string OptionalString(const char* field) const;
    const Json& Object(const char* field) const;
    const Json& Array(const char* field) const;
    const Json& Value(const char* field) const;

    [[noreturn]] void Fail(const char* field, const std::string& why) const;
    [[noreturn]] void FailEntry(const std::string& why) const;

private:
    std::string Where() const;
    const Json& _entry;
    std::string _file;
    std::string _arrayName;
    std::size_t _index;
};

}  // namespace Brickvale
