/*
 * Runs SQLite's integrity check on a file and gives back the first row of the answer.
 */
#include "tests/support/StoreIntegrity.h"

#include <sqlite3.h>

namespace Brickvale::Testing {

std::string IntegrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string verdict = "unreadable";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // Both closing calls accept null, so they also serve after a failed open or prepare.
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return verdict;
}

}  // namespace Brickvale::Testing
