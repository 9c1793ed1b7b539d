// Log lines go to standard error; standard output carries only what a
// command is asked to print.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <string>
#include <vector>

#include "app/src/RunGame.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {

// Sends a file descriptor into a file for the object's life.
class Redirect {
public:
    Redirect(int fd, const std::filesystem::path& file) : _fd(fd), _saved(::dup(fd)) {
        std::fflush(nullptr);
        _file = std::fopen(file.c_str(), "w");
        ::dup2(::fileno(_file), fd);
    }
    ~Redirect() {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        ::dup2(_saved, _fd);
        ::close(_saved);
        std::fclose(_file);
    }
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

private:
    int _fd;
    int _saved;
    std::FILE* _file = nullptr;
};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StandardStreams, AGameRunLogsOnStandardErrorAndPrintsNothing) {
    Testing::TempDir dir;
    // As a fresh process starts: spdlog's own logger writes to standard output.
    const auto before = spdlog::default_logger();
    auto fresh = spdlog::stdout_color_mt("fresh process");
    fresh->set_level(spdlog::level::info);
    spdlog::set_default_logger(fresh);
    {
        Redirect out(STDOUT_FILENO, dir.Path() / "stdout.txt");
        Redirect err(STDERR_FILENO, dir.Path() / "stderr.txt");
        const std::string data = (dir.Path() / "data").string();
        const char* argv[] = {"brickvale", "--headless", "--scene", "World", "--frames", "30", "--data-dir", data.c_str()};
        EXPECT_EQ(App::RunGame(8, argv), 0);
        spdlog::default_logger()->flush();
    }
    spdlog::set_default_logger(before);
    spdlog::drop("fresh process");
    EXPECT_EQ(ReadAll(dir.Path() / "stdout.txt"), "");
    const std::string err = ReadAll(dir.Path() / "stderr.txt");
    EXPECT_NE(err.find("[info]"), std::string::npos) << "the run logs: " << err;
}

}  // namespace
}  // namespace Brickvale
