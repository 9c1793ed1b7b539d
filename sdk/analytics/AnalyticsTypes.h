#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Sdk {

struct EventParameter {
    std::string Name;
    std::string Value;
    bool operator==(const EventParameter&) const = default;
};

struct StoredEvent {
    std::int64_t Id = 0;
    std::string Time;  // UTC, see FormatUtc
    std::string Session;
    std::string User;
    std::string Name;
    std::vector<EventParameter> Params;
};

struct EventCount {
    std::string Name;
    std::int64_t Count = 0;
};

struct StoredUserProperty {
    std::string Name;
    std::string Value;
    std::string Time;
};

// One paid impression as the attribution side records it.
struct AdRevenueRecord {
    std::string Source;
    double Revenue = 0.0;
    std::string Currency;
    std::string Network;
    std::string AdUnit;
    std::string Placement;
    std::string Time;  // filled in by the store
};

}  // namespace Sdk
