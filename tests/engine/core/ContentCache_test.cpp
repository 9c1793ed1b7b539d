/*
 * Checks that ContentCache shares one parsed value per file while a Runtime exists, and parses on
 * each call when none does. The loader counts its runs, so the tests can tell a cached answer from
 * a fresh parse.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "engine/core/ContentCache.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {
namespace fs = std::filesystem;

struct Parsed {
    std::string text;
};

// The count goes up before anything can fail, so failed loads count too. An empty file makes
// getline fail and so throws, which is how the test below provokes a failed load.
Parsed Read(const fs::path& file, int& reads) {
    ++reads;
    std::ifstream in(file);
    Parsed p;
    if (!std::getline(in, p.text)) throw std::runtime_error("empty");
    return p;
}

// A file is parsed once per run; one written anew since is parsed again, and
// a load that fails leaves nothing behind to be handed out later.
TEST(ContentCache, ParsesAFileOncePerRunAndAgainOnceItChanges) {
    Brickvale::Testing::TempDir dir;
    const fs::path file = dir.Path() / "catalogue.txt";
    std::ofstream(file) << "first\n";
    // Must be alive before the first call; without a current Runtime nothing is shared, as the
    // next test shows.
    Runtime runtime;
    int reads = 0;
    auto load = [&] { return Read(file, reads); };
    const auto a = ContentCache::Shared<Parsed>(file, load);
    const auto b = ContentCache::Shared<Parsed>(file, load);
    EXPECT_EQ(a, b);
    EXPECT_EQ(reads, 1);

    std::ofstream(file) << "second\n";
    // Two writes in quick succession can get the same file time, so the time is pushed forward by
    // hand to make the change visible.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    EXPECT_EQ(ContentCache::Shared<Parsed>(file, load)->text, "second");
    EXPECT_EQ(a->text, "first") << "a scene holding the old value keeps it";

    std::ofstream(file, std::ios::trunc).flush();
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(4));
    EXPECT_THROW(ContentCache::Shared<Parsed>(file, load), std::runtime_error);
    std::ofstream(file) << "third\n";
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(6));
    EXPECT_EQ(ContentCache::Shared<Parsed>(file, load)->text, "third");
}

TEST(ContentCache, WithoutARunningGameEveryCallParses) {
    Brickvale::Testing::TempDir dir;
    const fs::path file = dir.Path() / "catalogue.txt";
    std::ofstream(file) << "only\n";
    ASSERT_EQ(Runtime::Current(), nullptr);
    int reads = 0;
    auto load = [&] { return Read(file, reads); };
    ContentCache::Shared<Parsed>(file, load);
    ContentCache::Shared<Parsed>(file, load);
    EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace Engine
