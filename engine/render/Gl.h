#pragma once
// The GL entry points: libepoxy on the desktop (GL 3.3 core), the browser's
// WebGL2 through emscripten's OpenGL ES 3.0 header.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#include <webgl/webgl1_ext.h>
#else
#include <epoxy/gl.h>
#endif

namespace Engine {

// Desktop GL's multi-draw, or WebGL's WEBGL_multi_draw (GlFeatures::MultiDraw says which is there).
inline void MultiDrawElements(GLenum mode, const GLsizei* counts, GLenum type, const void* const* offsets,
                              GLsizei drawCount) {
#if defined(__EMSCRIPTEN__)
    glMultiDrawElementsWEBGL(mode, counts, type, offsets, drawCount);
#else
    glMultiDrawElements(mode, counts, type, offsets, drawCount);
#endif
}

}  // namespace Engine
