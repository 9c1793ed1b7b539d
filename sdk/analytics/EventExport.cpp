/*
 * Writes stored events and per-name counts to a stream as JSON lines, CSV or plain text. The JSON
 * and CSV writers both take their parameters from ParamsObject, so they agree on order and on
 * repeated names, and CSV then quotes that JSON as one field.
 */
#include "sdk/analytics/EventExport.h"

#include <nlohmann/json.hpp>

namespace Sdk {
namespace {
nlohmann::ordered_json ParamsObject(const StoredEvent& e) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Stored order is kept; a repeated name stays in its first place and takes the last value.
    for (const auto& p : e.Params) params[p.Name] = p.Value;
    return params;
}
}  // namespace

void WriteJsonLines(std::ostream& out, std::span<const StoredEvent> events) {
    for (const auto& e : events) {
        nlohmann::ordered_json line;
        line["time"] = e.Time;
        line["user"] = e.User;
        line["name"] = e.Name;
        line["params"] = ParamsObject(e);
        out << line.dump() << '\n';
    }
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside the field is doubled, so a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void WriteCsv(std::ostream& out, std::span<const StoredEvent> events) {
    out << "time,session,user,name,params\n";
    for (const auto& e : events) {
        out << CsvField(e.Time) << ',' << CsvField(e.Session) << ',' << CsvField(e.User) << ',' << CsvField(e.Name)
            << ',' << CsvField(ParamsObject(e).dump()) << '\n';
    }
}

void WriteList(std::ostream& out, std::span<const StoredEvent> events) {
    for (const auto& e : events) {
        out << e.Time << "  " << e.Name;
        for (std::size_t i = 0; i < e.Params.size(); ++i) {
            // dump() quotes and escapes the value, so a line break in it cannot split the event's
            // line.
            out << (i == 0 ? "  " : ", ") << e.Params[i].Name << '=' << nlohmann::json(e.Params[i].Value).dump();
        }
        out << '\n';
    }
}

void WriteCounts(std::ostream& out, std::span<const EventCount> counts) {
    std::int64_t total = 0;
    for (const auto& c : counts) {
        out << c.Name << '\t' << c.Count << '\n';
        total += c.Count;
    }
    out << "total\t" << total << '\n';
}

}  // namespace Sdk
