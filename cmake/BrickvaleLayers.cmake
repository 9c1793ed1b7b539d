# The heavy headers almost every file reads, compiled once per target.
option(BRICKVALE_PCH "Precompile the common headers" ON)
function(brickvale_precompile target)
  if(BRICKVALE_PCH)
    target_precompile_headers(${target} PRIVATE
      <algorithm> <functional> <memory> <optional> <string> <string_view> <vector>
      <glm/glm.hpp> <nlohmann/json.hpp> <spdlog/spdlog.h> ${ARGN})
  endif()
endfunction()

# A layer is one static library made of every .cpp below its folders, so a new
# file needs no build edit. Headers are included from the project root
# ("engine/core/Scene.h").
function(brickvale_layer target)
  cmake_parse_arguments(L "" "" "DIRS;LINK" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC brickvale_options ${L_LINK})
    brickvale_precompile(${target})
  else()
    # A layer with no sources yet is still a target others can link.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE brickvale_options ${L_LINK})
  endif()
endfunction()

# One test executable per layer, made of every *_test.cpp below its folder.
function(brickvale_test_suite target)
  cmake_parse_arguments(T "" "LABEL" "DIRS;LINK" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS T_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${T_LINK} brickvale_testing GTest::gtest GTest::gmock)
  # Every suite reads the harness's precompiled headers instead of its own.
  if(BRICKVALE_PCH)
    target_precompile_headers(${target} REUSE_FROM brickvale_testing)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABEL}"
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;BRICKVALE_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content;BRICKVALE_FONT_DIR=${PROJECT_SOURCE_DIR}/third_party/fonts")
endfunction()
