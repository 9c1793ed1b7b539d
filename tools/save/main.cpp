// brickvale-save: look inside the game's encrypted save files.
#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/core/Log.h"
#include "game/state/SaveInspector.h"

// Logs are sent to standard error first, so standard output is left to the JSON or the verdict.
// The key is settled before the file is handed to the inspector.
int main(int argc, char** argv) {
    Engine::Log::SendToStandardError();
    CLI::App app{"Inspect Brickvale save files (SavesData/SaveData.dat, SavesData/SaveDataM.dat)"};
    app.require_subcommand(1);
    std::string file;
    std::string keyHex;
    bool raw = false;
    // The option belongs to the app, not to a subcommand, so it goes before the word show or
    // check.
    app.add_option("--key", keyHex,
                   "The save key as 32 hex digits (default: $BRICKVALE_SAVE_KEY, the settings, or the built-in key)");
    CLI::App* show = app.add_subcommand("show", "Decrypt FILE and print its JSON");
    show->add_option("FILE", file, "The save file")->required();
    show->add_flag("--raw", raw, "Print the JSON exactly as stored, on one line");
    CLI::App* check = app.add_subcommand("check", "Say whether FILE reads");
    // Both subcommands write into the same variable, which works because just one of them can be
    // given.
    check->add_option("FILE", file, "The save file")->required();
    CLI11_PARSE(app, argc, argv);

    Brickvale::SaveKey key = Brickvale::ConfiguredSaveKey();
    // A key on the command line replaces the configured one. A malformed one ends with 2 instead
    // of falling back.
    if (!keyHex.empty()) {
        const auto parsed = Brickvale::ParseSaveKey(keyHex);
        if (!parsed) {
            std::cerr << "brickvale-save: --key must be 32 hex digits\n";
            return 2;
        }
        key = *parsed;
    }
    try {
        if (show->parsed()) return Brickvale::ShowSave(file, key, raw, std::cout, std::cerr);
        return Brickvale::CheckSave(file, key, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // The inspector reports what it meets itself; this is the last word on anything else.
        std::cerr << "brickvale-save: " << file << ": " << e.what() << "\n";
        return 1;
    }
}
