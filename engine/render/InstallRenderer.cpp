/*
 * Picks the renderer by whether a window was passed and registers it as the Renderer service,
 * which owns it.
 */
#include "engine/render/InstallRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/GlRenderer.h"

namespace Engine {

Renderer& InstallRenderer(Runtime& runtime, SdlWindow* window) {
    if (window) return runtime.Services().Provide<Renderer>(std::make_unique<GlRenderer>(runtime, *window));
    return runtime.Services().Provide<Renderer>(std::make_unique<NullRenderer>(runtime));
}

}  // namespace Engine
