# How a source folder becomes a target.

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# One precompiled header, of installed libraries only, serves every target.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/empty.cpp CONTENT "")
add_library(precompiled OBJECT ${CMAKE_BINARY_DIR}/empty.cpp)
target_link_libraries(precompiled PRIVATE platform_libraries)
target_precompile_headers(precompiled PRIVATE
  <algorithm> <any> <array> <chrono> <cmath> <coroutine> <deque> <filesystem> <functional> <map> <memory> <mutex>
  <optional> <set> <span> <string> <thread> <typeindex> <unordered_map> <unordered_set> <variant> <vector>
  <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <tsl/ordered_map.h>)

# quillora_folder(NAME DIRECTORY USES targets...)
# An object library, because components register themselves and an archive would drop those that no code names.
function(quillora_folder name directory)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" USES)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${directory}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} OBJECT ${sources} ${CMAKE_BINARY_DIR}/empty.cpp)
  target_link_libraries(${name} PUBLIC ${ARG_USES})
  target_sources(${name} INTERFACE $<TARGET_OBJECTS:${name}>)
  target_precompile_headers(${name} REUSE_FROM precompiled)
endfunction()

# quillora_program(NAME sources... USES targets...)
function(quillora_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" USES)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_UNPARSED_ARGUMENTS})
  if(sources)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_USES})
    target_precompile_headers(${name} REUSE_FROM precompiled)
    add_dependencies(${name} resources_files sample_files)
  endif()
endfunction()

set_property(SOURCE src/platform/core/build_info.cpp PROPERTY COMPILE_DEFINITIONS
  QUILLORA_VERSION="${PROJECT_VERSION}" QUILLORA_DEVELOPMENT=$<BOOL:${QUILLORA_DEVELOPMENT}>)
