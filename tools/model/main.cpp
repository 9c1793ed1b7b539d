// brickvale-model: capture building models from a saved world, import them
// from volume files, check them, draw their icons, and write the generated ones.
// Exit codes: 0 all well, 1 a model, volume or world cannot be used, 2 the
// command line is wrong (an unknown option, a file or world that is not there).
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/model/CaptureCommands.h"
#include "tools/model/Commands.h"

// Each subcommand binds its options to a struct of its own, parsing fills the struct of the
// subcommand named, and the matching Run function gets it together with the two output streams.
// What that function returns becomes the exit code.
int main(int argc, char** argv) {
    using namespace Brickvale::ModelTool;
    // stdout carries only what a command prints; the engine's logs go to stderr.
    spdlog::set_default_logger(spdlog::stderr_color_mt("brickvale-model"));
    CLI::App app{"Capture, import, check, draw and generate Brickvale building models (content/buildings)"};
    // Exactly one subcommand must be named. The dispatch at the end relies on it.
    app.require_subcommand(1);

    // CLI11 keeps references to these fields and writes them during parse, so each options struct
    // has to outlive that call.
    CheckOptions check;
    CLI::App* checkCommand = app.add_subcommand("check", "Check model files, or every model of the building catalogue");
    checkCommand->add_option("FILE", check.Files, "Model files (layered text, or .json as a catalogue's inline model)");
    // The parser requires neither FILE nor --all. With neither given, RunCheck receives an empty
    // list and All false.
    checkCommand->add_flag("--all", check.All, "Check every model of content/catalogues/buildings.json");

    IconOptions icon;
    CLI::App* iconCommand = app.add_subcommand("icon", "Draw a model as a PNG icon (needs OpenGL; offscreen works)");
    iconCommand->add_option("FILE", icon.File, "A model file");
    iconCommand->add_option("-o,--out", icon.Out, "The PNG to write (with FILE)");
    iconCommand->add_flag("--all", icon.All, "Draw every catalogue building as <Icon>.png into --out-dir");
    iconCommand->add_option("--out-dir", icon.OutDir, "The folder for --all");
    // The default shown in the help is read from icon.Size at this moment, so the field must hold
    // its default already. A size outside 16 to 1024 fails the parse and ends with 2.
    iconCommand->add_option("--size", icon.Size, "Width and height in pixels")->check(CLI::Range(16, 1024))->capture_default_str();

    CaptureOptions capture;
    CLI::App* captureCommand = app.add_subcommand(
        "capture", "Capture a box of a saved world as a model: from the smaller corner up to, not including, the far one");
    captureCommand->add_option("--data-dir", capture.DataDir, "The game's data folder (its Worlds/ holds the stores)")->required();
    captureCommand->add_option("--world", capture.World, "The world's name (the store Worlds/NAME.world.db)")->required();
    captureCommand->add_option("--from", capture.From, "One corner, x,y,z")->required();
    captureCommand->add_option("--to", capture.To, "The other corner, x,y,z")->required();
    captureCommand->add_option("-o,--out", capture.Out, "The model file to write (.json: the catalogue's inline form)")->required();
    // -1 stands for "not given". The range check lets no negative number through, so the two cases
    // cannot be confused.
    std::int64_t seed = -1;
    captureCommand->add_option("--seed", seed, "The world seed the game ran with (for cells it never saved)")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{4294967295}));

    ImportOptions import;
    CLI::App* importCommand = app.add_subcommand("import", "Turn a compact voxel-volume file into a model");
    importCommand->add_option("FILE", import.File, "The volume file; each value is a world voxel type's number")->required();
    importCommand->add_option("-o,--out", import.Out, "The model file to write (.json: the catalogue's inline form)")->required();

    GenerateOptions generate;
    CLI::App* generateCommand = app.add_subcommand("generate", "Write the generated models into content/buildings");
    generateCommand->add_option("--out", generate.OutDir, "Another folder to write them into");
    generateCommand->add_flag("--check", generate.Check, "Write nothing; fail when a committed file differs");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A wrong command line leaves with 2, whatever CLI11's own code is.
        const int code = app.exit(e);
        // CLI11 also throws for --help, with code 0, so asking for help stays a success. A missing
        // required option has a nonzero code and becomes 2.
        return code == 0 ? 0 : 2;
    }
    // The range check capped the seed at 4294967295, the largest 32-bit unsigned value, so the
    // cast loses nothing.
    if (seed >= 0) capture.Seed = static_cast<std::uint32_t>(seed);
    try {
        if (checkCommand->parsed()) return RunCheck(check, std::cout, std::cerr);
        if (iconCommand->parsed()) return RunIcon(icon, std::cout, std::cerr);
        if (captureCommand->parsed()) return RunCapture(capture, std::cout, std::cerr);
        if (importCommand->parsed()) return RunImport(import, std::cout, std::cerr);
        // No test is needed for generate: one subcommand was required and the other four are ruled
        // out. A new subcommand needs its own line above this one.
        return RunGenerate(generate, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "brickvale-model: " << e.what() << "\n";
        return 1;
    }
}
