#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/src/GameHost.h"
#include "game/state/SaveSystem.h"
#include "game/state/TutorialMark.h"
#include "tests/gl/PngImage.h"

namespace Brickvale::Testing {

// Writes the host's current frame to `file` and reads it back; with
// BRICKVALE_TEST_PNG_DIR set, a copy lands there for a look by eye.
inline PngImage ShootFrame(App::GameHost& host, const std::filesystem::path& file) {
    EXPECT_TRUE(host.SaveScreenshot(file));
    if (const char* dir = std::getenv("BRICKVALE_TEST_PNG_DIR"))
        std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    return LoadPng(file);
}

// A player past the first session in `options.DataDir`: the record exists,
// the tutorial is behind them and the first-play guide stays closed.
inline void MakeReturningPlayer(const App::AppOptions& options) {
    {
        App::GameHost newPlayer(options);
        SetTutorialPending(false);
    }
    const auto file = SaveSystem::FileIn(options.DataDir.value(), "SaveData");
    auto read = SaveSystem::ReadFile(file, SaveSystem::Key());
    ASSERT_EQ(read.Status, SaveSystem::ReadStatus::Ok) << read.Error;
    read.Json["FirstTimePlayGame"] = false;
    ASSERT_TRUE(SaveSystem::WriteFile(file, read.Json, SaveSystem::Key()));
}

}  // namespace Brickvale::Testing
