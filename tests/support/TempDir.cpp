/*
 * Creates a randomly named folder and deletes it on destruction.
 */
#include "tests/support/TempDir.h"

#include <random>
#include <string>

namespace Brickvale::Testing {

TempDir::TempDir() {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() / ("brickvale-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error code, a failed removal does not throw from the destructor.
    std::filesystem::remove_all(_path, ec);
}

}  // namespace Brickvale::Testing
