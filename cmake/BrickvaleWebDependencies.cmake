# The browser build's libraries: the C libraries that scripts/web.sh built with
# emscripten into BRICKVALE_WEB_PREFIX, and Debian's header-only libraries,
# linked into that prefix's include folder so no host header is seen.
set(BRICKVALE_WEB_PREFIX "${PROJECT_SOURCE_DIR}/.web/prefix" CACHE PATH "Where scripts/web.sh installed the web libraries")
set(_inc "${BRICKVALE_WEB_PREFIX}/include")
set(_lib "${BRICKVALE_WEB_PREFIX}/lib")

set(CMAKE_THREAD_PREFER_PTHREAD ON)
add_library(Threads::Threads INTERFACE IMPORTED)
target_compile_options(Threads::Threads INTERFACE -pthread)
target_link_options(Threads::Threads INTERFACE -pthread)

function(brickvale_web_library target)
  cmake_parse_arguments(W "" "" "LIBS;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE "${_inc}")
  foreach(lib IN LISTS W_LIBS)
    if(NOT EXISTS "${_lib}/${lib}")
      message(FATAL_ERROR "${_lib}/${lib} is missing: run scripts/web.sh, which builds it")
    endif()
    target_link_libraries(${target} INTERFACE "${_lib}/${lib}")
  endforeach()
  target_compile_definitions(${target} INTERFACE ${W_DEFINES})
endfunction()

brickvale_web_library(SDL2::SDL2 LIBS libSDL2.a)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE "${_inc}/SDL2")
brickvale_web_library(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a)
brickvale_web_library(Freetype::Freetype LIBS libfreetype.a)
target_include_directories(Freetype::Freetype SYSTEM INTERFACE "${_inc}/freetype2")
brickvale_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
brickvale_web_library(zstd::libzstd_static LIBS libzstd.a)
set(BRICKVALE_ZSTD zstd::libzstd_static)
brickvale_web_library(OpenSSL::Crypto LIBS libcrypto.a)
# TLS is the browser's: the web build fetches and links no libssl.
add_library(OpenSSL::SSL INTERFACE IMPORTED)
target_link_libraries(OpenSSL::SSL INTERFACE OpenSSL::Crypto)
brickvale_web_library(Brickvale::Recast LIBS libDetourCrowd.a libDetour.a libRecast.a)
target_include_directories(Brickvale::Recast SYSTEM INTERFACE "${_inc}/recastnavigation")

if(BRICKVALE_BENCHMARKS)
  brickvale_web_library(benchmark::benchmark LIBS libbenchmark.a)
endif()

# Header-only: glm, nlohmann/json, CLI11, tweeny, stb and spdlog over fmt.
brickvale_web_library(glm::glm)
brickvale_web_library(nlohmann_json::nlohmann_json)
brickvale_web_library(CLI11::CLI11)
brickvale_web_library(spdlog::spdlog DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
add_library(brickvale_tweeny INTERFACE)
target_include_directories(brickvale_tweeny SYSTEM INTERFACE "${_inc}")
# Debian's libstb.so holds stb's code on the desktop; here it is compiled once.
add_library(brickvale_stb STATIC "${PROJECT_SOURCE_DIR}/cmake/web/StbImplementation.c")
target_include_directories(brickvale_stb SYSTEM PUBLIC "${_inc}/stb" "${_inc}")
target_compile_options(brickvale_stb PRIVATE -pthread)
add_library(PkgConfig::STB ALIAS brickvale_stb)
# GL comes from emscripten's WebGL2 layer, fonts from the page's preloaded files.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(Fontconfig::Fontconfig INTERFACE IMPORTED)
