#pragma once
#include <ostream>
#include <span>
#include <string>

#include "sdk/analytics/AnalyticsTypes.h"

namespace Sdk {

// One JSON object per line: time, user, name and params (string values).
void WriteJsonLines(std::ostream& out, std::span<const StoredEvent> events);
// A header row, then time, session, user, name and the parameters as JSON.
void WriteCsv(std::ostream& out, std::span<const StoredEvent> events);
std::string CsvField(std::string_view text);
// For reading in a terminal: time, name and the parameters, one event a line.
void WriteList(std::ostream& out, std::span<const StoredEvent> events);
// One "name<TAB>count" line per event name, then the total.
void WriteCounts(std::ostream& out, std::span<const EventCount> counts);

}  // namespace Sdk
