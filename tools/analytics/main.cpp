// brickvale-analytics: reads the analytics store of a data folder.
//   brickvale-analytics [--data-dir DIR] list|count|export [--format jsonl|csv] [--name EVENT]
#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/services/ServiceSettings.h"
#include "sdk/analytics/AnalyticsStore.h"
#include "sdk/analytics/EventExport.h"

namespace {

// The store's file name is a setting; the usual one when the settings are unreadable.
std::string StoreFileName() {
    // The result and the error text go unused here: the name returned is whatever the settings
    // object holds after the attempt to load.
    Brickvale::ServiceSettings settings;
    std::string error;
    Brickvale::LoadServiceSettings(Engine::ContentFolder() / "services" / "services.json", settings, error);
    return settings.AnalyticsStore;
}

}  // namespace

int main(int argc, char** argv) {
    // Log lines go to standard error so that they don't mix with the events on standard output,
    // which may be piped into a file.
    Engine::Log::SendToStandardError();
    CLI::App app{"Lists, counts and exports the analytics events Brickvale stored", "brickvale-analytics"};
    std::string dataDir;
    std::string format = "jsonl";
    std::string name;
    app.add_option("--data-dir", dataDir, "Data folder (default $XDG_DATA_HOME/brickvale)");
    app.require_subcommand(1, 1);
    auto* list = app.add_subcommand("list", "Every event, oldest first");
    auto* count = app.add_subcommand("count", "How many events of each name");
    auto* exportCommand = app.add_subcommand("export", "Events as JSON lines or CSV");
    // The three commands share one name variable, which works because exactly one subcommand is
    // accepted per run.
    for (auto* command : {list, count, exportCommand}) {
        command->add_option("--name", name, "Only events with this name");
    }
    exportCommand->add_option("--format", format, "jsonl or csv")->check(CLI::IsMember({"jsonl", "csv"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help through this exception too, with code 0; its various error codes
        // all become 2.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    const std::filesystem::path folder = dataDir.empty() ? Engine::DefaultDataFolder() : std::filesystem::path(dataDir);
    std::string error;
    auto store = Sdk::AnalyticsStore::Open(folder / StoreFileName(), Sdk::AnalyticsStore::Mode::ReadOnly, error);
    if (!store) {
        std::cerr << "brickvale-analytics: " << error << '\n';
        return 1;
    }
    std::optional<std::string_view> filter;
    // The filter is a view into name, so name must stay alive and unchanged until the queries
    // below are done. Without a name the filter stays unset.
    if (!name.empty()) filter = name;
    if (*count) {
        Sdk::WriteCounts(std::cout, store->CountByName(filter));
    } else {
        const auto events = store->Events(filter);
        if (*list) {
            Sdk::WriteList(std::cout, events);
        } else if (format == "csv") {
            Sdk::WriteCsv(std::cout, events);
        } else {
            Sdk::WriteJsonLines(std::cout, events);
        }
    }
    // Looked at only after the queries, so output may already have been printed when this ends the
    // run with 1.
    if (!store->LastError().empty()) {
        std::cerr << "brickvale-analytics: " << store->LastError() << '\n';
        return 1;
    }
    // A failed write to standard output, already noted by the stream, also counts as failure.
    return std::cout.good() ? 0 : 1;
}
