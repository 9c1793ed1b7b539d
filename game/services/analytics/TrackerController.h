#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/analytics/Records.h"

namespace Sdk {
class AnalyticsService;
}

namespace Analytics {

// Turns analytics records into events. One instance for the whole process,
// kept across scene loads; it sends nothing until the analytics service has
// reported itself ready.
class TrackerController : public Engine::Component {
public:
    static TrackerController* Instance() { return s_instance; }

    // The text of an enumeration value that was never set.
    static constexpr std::string_view _null = "NONE";

    template <typename Record>
    void LogEvent(const Record& record) {
        if (!_isReady || _sending) return;
        propertyInfo = ReadProperties(record);
        Send();
    }
    // Sets the user property named by the record's first property to its second.
    template <typename Record>
    void SetUserProperties(const Record& record) {
        if (!_isReady) return;
        const auto properties = ReadProperties(record);
        if (properties.size() < 2 || !properties[0].Text) return;
        SetUserProperty(*properties[0].Text, properties[1].Text.value_or(std::string()));
    }
    // An event named by the text alone, sent whether or not the tracker is ready.
    void LogEventML(ML_EVENT_TYPE type) { LogEventML(EnumText(type)); }
    void LogEventML(std::string_view name);

    [[nodiscard]] bool IsReady() const { return _isReady; }

    std::vector<PropertyValue> propertyInfo;
    std::vector<std::string> parameterName;
    std::vector<std::string> parameterValue;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Send();
    void SetUserProperty(const std::string& name, const std::string& value);
    Sdk::AnalyticsService* Service() const;

    static inline TrackerController* s_instance = nullptr;
    bool _isReady = false;
    bool _sending = false;
    bool _duplicate = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The way the game reports a record.
struct Tracker {
    template <typename Record>
    static void LogEvent(const Record& record) {
        if (auto* tracker = TrackerController::Instance()) tracker->LogEvent(record);
    }
};

}  // namespace Analytics
