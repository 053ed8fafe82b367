# Toolchain for the browser build: Debian's emscripten plus the wasm libraries that tools/build-web-deps.sh builds.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(RACER_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/current" CACHE PATH
  "Prefix of the wasm third-party libraries (tools/build-web-deps.sh)")
get_filename_component(_racer_web_deps "${RACER_WEB_DEPS}" REALPATH)
if(NOT EXISTS "${_racer_web_deps}/.complete")
  message(FATAL_ERROR "No wasm libraries at ${RACER_WEB_DEPS}: run tools/build-web-deps.sh first")
endif()
# A rebuilt prefix (new package versions or recipe) has a new name: what the last configure found in the old one
# is forgotten, so that the build links the new libraries.
if(DEFINED CACHE{RACER_WEB_DEPS_IN_USE} AND NOT RACER_WEB_DEPS_IN_USE STREQUAL _racer_web_deps)
  get_cmake_property(_racer_cached CACHE_VARIABLES)
  foreach(_racer_var IN LISTS _racer_cached)
    string(FIND "${${_racer_var}}" "${RACER_WEB_DEPS_IN_USE}/" _racer_at)
    # pkg-config results are looked up again only when their checked mark is gone too.
    if(_racer_at GREATER_EQUAL 0 OR _racer_var MATCHES "^__pkg_config_checked_")
      unset(${_racer_var} CACHE)
    endif()
  endforeach()
endif()
set(RACER_WEB_DEPS_IN_USE "${_racer_web_deps}" CACHE INTERNAL "The wasm library prefix the cache's find results are in")
list(APPEND CMAKE_FIND_ROOT_PATH "${_racer_web_deps}")
# pkg-config must see the wasm stb.pc only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${_racer_web_deps}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# The browser's GL, GLFW, OpenAL and (absent) curl: find modules that give emscripten's link options.
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/web")
set(glfw3_DIR "${CMAKE_CURRENT_LIST_DIR}/web" CACHE PATH "emscripten's built-in GLFW")
# emscripten's linker needs acorn from Debian's node modules.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs" CACHE STRING "")

set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# Size first: -Os objects, -Oz link.
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-Oz")
