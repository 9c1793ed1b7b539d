#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Service.h"

namespace Engine {
class Runtime;
}

namespace Brickvale {

// Adds "ui" to --report: the screens on the stack (class names, bottom first)
// and every visible interactive widget with its label and window rectangle.
class UIReport : public Engine::Service {
public:
    explicit UIReport(Engine::Runtime& runtime);
    ~UIReport() override;

    static nlohmann::ordered_json Describe(Engine::Runtime& runtime);

private:
    Engine::Runtime& _runtime;
    Engine::ListenerId _listener = 0;
};

}  // namespace Brickvale
