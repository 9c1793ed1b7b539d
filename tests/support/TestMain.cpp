#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    // Tests never open a sound device or a real window.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine::Log::SendToStandardError();
    spdlog::set_level(spdlog::level::warn);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
