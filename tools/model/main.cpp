// brickvale-model: check building models, draw their icons, and write the
// generated ones.
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/model/Commands.h"

int main(int argc, char** argv) {
    using namespace Brickvale::ModelTool;
    // stdout carries only what a command prints; the engine's logs go to stderr.
    spdlog::set_default_logger(spdlog::stderr_color_mt("brickvale-model"));
    CLI::App app{"Check, draw and generate Brickvale building models (content/buildings)"};
    app.require_subcommand(1);

    CheckOptions check;
    CLI::App* checkCommand = app.add_subcommand("check", "Check model files, or every model of the building catalogue");
    checkCommand->add_option("FILE", check.Files, "Model files (content/buildings/*.txt)");
    checkCommand->add_flag("--all", check.All, "Check every model of content/catalogues/buildings.json");

    IconOptions icon;
    CLI::App* iconCommand = app.add_subcommand("icon", "Draw a model as a PNG icon (needs OpenGL; offscreen works)");
    iconCommand->add_option("FILE", icon.File, "A model file");
    iconCommand->add_option("--out", icon.Out, "The PNG to write (with FILE)");
    iconCommand->add_flag("--all", icon.All, "Draw every catalogue building as <Icon>.png into --out-dir");
    iconCommand->add_option("--out-dir", icon.OutDir, "The folder for --all");
    iconCommand->add_option("--size", icon.Size, "Width and height in pixels")->check(CLI::Range(16, 1024))->capture_default_str();

    GenerateOptions generate;
    CLI::App* generateCommand = app.add_subcommand("generate", "Write the generated models into content/buildings");
    generateCommand->add_option("--out", generate.OutDir, "Another folder to write them into");
    generateCommand->add_flag("--check", generate.Check, "Write nothing; fail when a committed file differs");

    CLI11_PARSE(app, argc, argv);
    try {
        if (checkCommand->parsed()) return RunCheck(check, std::cout, std::cerr);
        if (iconCommand->parsed()) return RunIcon(icon, std::cout, std::cerr);
        return RunGenerate(generate, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "brickvale-model: " << e.what() << "\n";
        return 1;
    }
}
