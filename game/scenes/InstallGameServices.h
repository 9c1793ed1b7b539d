#pragma once

namespace Engine {
class Runtime;
class Platform;
}  // namespace Engine

namespace Brickvale {

// Adds the analytics, remote-configuration and ad services of a run, from
// content/services/services.json, and the process-wide tracker and ad
// manager that use them.
void InstallGameServices(Engine::Runtime& runtime, Engine::Platform& platform);

}  // namespace Brickvale
