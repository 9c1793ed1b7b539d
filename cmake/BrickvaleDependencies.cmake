# Every library comes from Debian packages installed by scripts/setup.sh; the
# browser build's from Debian's sources, built by scripts/web.sh.
if(EMSCRIPTEN)
  include(BrickvaleWebDependencies)
  return()
endif()
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto SSL)
find_package(SQLite3 REQUIRED)
find_package(zstd REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(spdlog REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# tweeny is header-only and ships no CMake package: look for its header.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h)
if(NOT TWEENY_INCLUDE_DIR)
  message(FATAL_ERROR "tweeny/tweeny.h not found: install libtweeny-dev (scripts/setup.sh does) "
                      "or point TWEENY_INCLUDE_DIR at the folder that holds tweeny/")
endif()
add_library(brickvale_tweeny INTERFACE)
target_include_directories(brickvale_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

# Recast/Detour (librecast-dev) ships no CMake package: find its headers and
# libraries. Its headers warn under our flags, so they are included as SYSTEM.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RECAST_LIBRARY Recast)
find_library(DETOUR_LIBRARY Detour)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd)
if(NOT RECAST_INCLUDE_DIR OR NOT RECAST_LIBRARY OR NOT DETOUR_LIBRARY OR NOT DETOUR_CROWD_LIBRARY)
  message(FATAL_ERROR "Recast/Detour not found (Recast.h and the Recast, Detour and DetourCrowd libraries): "
                      "install librecast-dev (scripts/setup.sh does) or point RECAST_INCLUDE_DIR and "
                      "RECAST_LIBRARY, DETOUR_LIBRARY, DETOUR_CROWD_LIBRARY at them")
endif()
add_library(Brickvale::Recast INTERFACE IMPORTED)
target_include_directories(Brickvale::Recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(Brickvale::Recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

if(TARGET zstd::libzstd_shared)
  set(BRICKVALE_ZSTD zstd::libzstd_shared)
else()
  set(BRICKVALE_ZSTD zstd::libzstd_static)
endif()

if(BRICKVALE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BRICKVALE_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
