/*
 * Adds a "ui" section to the runtime's report, with the stacked screens and the usable widgets in
 * the window. The constructor registers a listener that runs Describe whenever a report is
 * collected, and the destructor removes it, so the section appears for as long as the object
 * lives.
 */
#include "game/screens/UIReport.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITree.h"
#include "game/screens/UIManager.h"

namespace Brickvale {
namespace {
// Rounds to one decimal: 12.34 becomes 123.4, then 123, then 12.3. Widening to double first keeps
// float noise out of the written number.
double Tidy(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }

void CollectWidgets(Engine::GameObject& object, Engine::Canvas& canvas, nlohmann::ordered_json& out) {
    // Returning here also skips the children, so a hidden panel leaves out its whole subtree.
    if (!object.ActiveSelf() || object.DestroyPending()) return;
    for (Engine::Selectable* s : object.GetComponents<Engine::Selectable>()) {
        if (!s->Enabled() || !s->Interactable) continue;
        auto* rect = object.GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        const Engine::Rect2D bounds = rect->WindowBounds(canvas);
        const glm::vec2 lo = bounds.Min, hi = bounds.Max();
        const glm::vec2 window = canvas.WindowSize();
        // Partly visible widgets stay in: one from x -20 to 30 is listed, one from -20 to 0 is
        // not.
        if (hi.x <= 0.0f || hi.y <= 0.0f || lo.x >= window.x || lo.y >= window.y) continue;  // off screen
        nlohmann::ordered_json widget;
        widget["name"] = s->NameForReport();
        widget["text"] = s->Label();
        widget["rect"] = {Tidy(lo.x), Tidy(lo.y), Tidy(hi.x - lo.x), Tidy(hi.y - lo.y)};
        out.push_back(std::move(widget));
    }
    for (Engine::GameObject* child : object.Children()) CollectWidgets(*child, canvas, out);
}
}  // namespace

UIReport::UIReport(Engine::Runtime& runtime) : _runtime(runtime) {
    // The listener captures `this` and the destructor uses the runtime, so the runtime must
    // outlive this object.
    _listener = runtime.CollectReport.AddListener(
        [this](nlohmann::ordered_json& report) { report["ui"] = Describe(_runtime); });
}

UIReport::~UIReport() { _runtime.CollectReport.RemoveListener(_listener); }

nlohmann::ordered_json UIReport::Describe(Engine::Runtime& runtime) {
    nlohmann::ordered_json ui;
    // Both arrays are created up front, so a reader finds them even when there is no UI manager or
    // no widget.
    ui["screens"] = nlohmann::ordered_json::array();
    if (auto* manager = runtime.ActiveScene().FindObjectOfType<UIManager>(true)) {
        for (UIStack* screen : manager->Stack()) ui["screens"].push_back(Engine::ShortTypeName(typeid(*screen)));
    }
    ui["widgets"] = nlohmann::ordered_json::array();
    for (Engine::Canvas* canvas : Engine::RootCanvases(runtime)) {
        if (canvas->GetGameObject().ActiveInHierarchy()) CollectWidgets(canvas->GetGameObject(), *canvas, ui["widgets"]);
    }
    return ui;
}

}  // namespace Brickvale
