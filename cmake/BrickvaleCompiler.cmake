# Warnings, sanitizers and optimisation shared by every target of the project.
add_library(brickvale_options INTERFACE)
target_compile_options(brickvale_options INTERFACE -Wall -Wextra -Wpedantic)
if(BRICKVALE_WERROR)
  target_compile_options(brickvale_options INTERFACE -Werror)
endif()

# Clang over libc++ 13 has only <experimental/coroutine> (engine/core/Coroutine.h
# falls back to it) and warns at every coroutine that it is going away.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <coroutine>\nint main() {}" BRICKVALE_HAS_STD_COROUTINE)
if(NOT BRICKVALE_HAS_STD_COROUTINE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(brickvale_options INTERFACE -Wno-deprecated-experimental-coroutine)
endif()

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g -DNDEBUG")

# Sanitizer reports need file and line only; full debug info made those
# builds several gigabytes.
if(BRICKVALE_SANITIZE OR BRICKVALE_TSAN)
  set(CMAKE_CXX_FLAGS_DEBUG "-g1")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
endif()

if(BRICKVALE_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
if(BRICKVALE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(EMSCRIPTEN)
  # Threads need -pthread in every object; the game relies on exceptions.
  add_compile_options(-pthread -fexceptions)
  add_link_options(-pthread -fexceptions)
  # WebAssembly SIMD: every browser of the last years has it, and the
  # terrain's two-lane noise and the mesher's bit rows run on it. The same
  # IEEE operations lane by lane, so the landscape stays the same bit for bit.
  option(BRICKVALE_WEB_SIMD "Browser build: WebAssembly SIMD (-msimd128)" ON)
  if(BRICKVALE_WEB_SIMD)
    add_compile_options(-msimd128)
    add_link_options(-msimd128)
  endif()
  # Saturating float-to-int conversions (older than SIMD in every browser):
  # without them each conversion is guarded by range checks and a branch,
  # which the terrain's floors and curve lookups pay at every point. Values
  # in range convert the same either way.
  add_compile_options(-mnontrapping-fptoint)
  add_link_options(-mnontrapping-fptoint)
  # The browser's thread pool: chunk workers (engine/core/DeviceThreads.h)
  # and the game's other threads (autobuilding, navigation, remote configuration).
  set(BRICKVALE_WEB_CHUNK_WORKERS 4)
  set(BRICKVALE_WEB_OTHER_THREADS 4)
  add_compile_definitions(BRICKVALE_WEB_CHUNK_WORKERS=${BRICKVALE_WEB_CHUNK_WORKERS})
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT DEFINED ENV{CI})
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()
