#pragma once
// The GL entry points: libepoxy on the desktop (GL 3.3 core), the browser's
// WebGL2 through emscripten's OpenGL ES 3.0 header.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
