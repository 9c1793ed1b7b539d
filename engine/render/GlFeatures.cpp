#include "engine/render/GlFeatures.h"

#include <string_view>

#include "engine/render/Gl.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5_webgl.h>
#endif

namespace Engine {

bool GlFeatures::ContextIsEs() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version != nullptr && std::string_view(version).starts_with("OpenGL ES");
}

GlFeatures GlFeatures::OfCurrentContext() {
    GlFeatures features;
    features.Es = ContextIsEs();
#if defined(__EMSCRIPTEN__)
    features.MultiDraw = emscripten_webgl_enable_WEBGL_multi_draw(emscripten_webgl_get_current_context()) != 0;
#else
    // Core GL has had it since 1.4; ES 3.0 has it only through an extension left unused.
    features.MultiDraw = !features.Es;
#endif
    return features;
}

}  // namespace Engine
