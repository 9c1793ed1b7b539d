/*
 * Adds the state of every construction record and of the bit search to the runtime's report. The
 * listener registered here reads the records and this component's fields each time a report is
 * collected, so the figures are those of that moment. Without a DataManager the building list is
 * empty, but the search figures are still written.
 */
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "game/building/AutoBuilding.h"
#include "game/building/ConstructionRecord.h"
#include "game/state/DataManager.h"

namespace Brickvale {
namespace {
float Percentile(std::vector<float> values, float fraction) {
    if (values.empty()) return 0.0f;
    // The rank is rounded down: 6 values at 0.9 give 4.5, so index 4, the fifth smallest.
    // nth_element puts just that value in place, and it reorders a copy because the vector is
    // passed by value.
    const auto k = static_cast<std::size_t>(fraction * static_cast<float>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}
}  // namespace

void AutoBuilding::ListenToReport() {
    _reportListener = GetRuntime().CollectReport.AddListener([this](nlohmann::ordered_json& report) {
        nlohmann::ordered_json construction;
        nlohmann::ordered_json buildings = nlohmann::ordered_json::array();
        if (DataManager::HasInstance()) {
            DataManager& data = *DataManager::Instance();
            for (int i = 0; i < data.GetAmountElementBuildingSaving(); ++i) {
                const AutoBuildingSaving& r = data.GetAutoBuildingSaving(i);
                const int total = static_cast<int>(data.GetModelDefinition(r.Id).Bits.size());
                const int remaining = static_cast<int>(r.BitIndexRemaining.size());
                const int waiting = static_cast<int>(r.BitWaiting.size());
                nlohmann::ordered_json b;
                b["index"] = i;
                b["id"] = r.Id;
                b["name"] = data.GetNameBuilding(i);
                b["bits_total"] = total;
                b["bits_shown"] = total - remaining;
                // With 100 bits, 60 remaining and 15 waiting, 40 are shown and 25 filled. A
                // building completed automatically counts as fully filled whatever its lists still
                // hold.
                b["bits_filled"] = r.HasCompleteAutoBuilding ? total : total - remaining - waiting;
                b["bits_waiting"] = waiting;
                b["automatic"] = r.HasActiveAutoBuilding;
                b["complete"] = IsFinished(r);
                buildings.push_back(std::move(b));
            }
        }
        construction["buildings"] = std::move(buildings);
        construction["request_in_flight"] = _isProcessing;
        construction["queued_cells"] = _stackForSearching.size();
        construction["worker_running"] = _thread.joinable();
        construction["work_frames"] = _workFrameMs.size();
        construction["work_frame_ms_p90"] = Percentile(_workFrameMs, 0.9f);
        report["game"]["construction"] = std::move(construction);
    });
}

}  // namespace Brickvale
