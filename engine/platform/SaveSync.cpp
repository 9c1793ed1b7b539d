#include "engine/platform/SaveSync.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace Engine {

void SaveWritten() {
#if defined(__EMSCRIPTEN__)
    // On the page's thread, whichever thread saved; the page coalesces syncs.
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.brickvaleSyncSaves) Module.brickvaleSyncSaves();
    });
#endif
}

float SaveSoonAfterChangeSeconds() {
#if defined(__EMSCRIPTEN__)
    return 2.0f;
#else
    return 0.0f;
#endif
}

}  // namespace Engine
