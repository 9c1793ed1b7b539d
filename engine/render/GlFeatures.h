#pragma once

namespace Engine {

// What the current GL context is and offers beyond OpenGL ES 3.0 (WebGL2).
struct GlFeatures {
    bool Es = false;         // OpenGL ES or WebGL2: shaders start "#version 300 es"
    bool MultiDraw = false;  // glMultiDrawElements: desktop GL, or WebGL2 with WEBGL_multi_draw

    static GlFeatures OfCurrentContext();
    static bool ContextIsEs();
};

}  // namespace Engine
