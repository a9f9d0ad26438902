# Helpers shared by the build files.

# The standard headers nearly every file includes, parsed once per library rather than once per
# file: at -O0 reading them is most of a small file's compile time.
set(KELVORA_PRECOMPILED_HEADERS
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <vector>)

# kelvora_library(NAME "DIR[;DIR...]" DEPS...): a static library of every .cpp below the folders,
# or an interface library while the folders hold no source yet.
function(kelvora_library name dirs)
  set(sources "")
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_precompile_headers(${name} PRIVATE ${KELVORA_PRECOMPILED_HEADERS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# Everything a test or benchmark program may use.
set(KELVORA_ALL_LIBS kelvora_app shopserver kit_services kit_render kit_net kit_ui kit_foundation)
